#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>

#include <expected>

// The user defaults file's form: the settings map as one JSON object with sorted keys, so that
// Booleans, integers, floating-point numbers, strings and string lists keep their types on disk.
// Pure; any thread.
namespace JsonSettingsFormat {

// The settings map held by the bytes of such a file; blank bytes hold an empty map. The bytes are
// read as strictly as every other stored document (StrictJsonParser: no key twice in one object, no
// number beyond every type, nothing after the value); the top value must be an object; and a whole
// number that no stored integer holds (beyond the signed 64-bit range) is refused rather than
// rounded. Why not, in the user's language, otherwise.
std::expected<QVariantMap, QString> parse(const QByteArray &bytes);

// The bytes of a file holding `map`, indented, its keys sorted.
QByteArray encoded(const QVariantMap &map);

} // namespace JsonSettingsFormat
