#pragma once

#include <QString>
#include <QStringView>

// The extension of a file name: the text after its last dot, as written (callers lowercase it where
// case does not matter). A name has none when it holds no dot or when its last dot is its first
// character (".zip", a hidden file) or its last ("notes."). Pure; any thread.
namespace PathExtension {

QString of(QStringView name);

} // namespace PathExtension
