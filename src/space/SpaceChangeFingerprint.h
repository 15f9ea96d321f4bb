#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The salted SHA-256 that stands for a set of scanned folders: the same set gives the same text in
// any order, another salt an unrelated one, and the folders cannot be read back. Pure; any thread.
namespace SpaceChangeFingerprint {

// 64 lowercase hexadecimal digits; nothing for no folder, an empty folder path or one holding U+001F,
// or a salt with a character other than 0-9 and a-f.
std::optional<QString> compute(const QStringList &normalizedScopes, const QString &saltHex);

} // namespace SpaceChangeFingerprint
