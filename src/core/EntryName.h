#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

// Directory entry names arrive as bytes. A name that is not valid UTF-8 cannot be shown, matched or
// planned exactly, so walks keep names as bytes and decode them only where text is needed. Pure;
// any thread.
namespace EntryName {

bool isAscii(QByteArrayView bytes);

// The name as text, or nothing when it is not valid UTF-8.
std::optional<QString> decoded(QByteArrayView bytes);

// The name as an issue shows it: invalid UTF-8 becomes replacement characters.
QString shown(QByteArrayView bytes);

// The sentence of an entry left out because its name is not valid UTF-8.
QString notUtf8Message();

} // namespace EntryName
