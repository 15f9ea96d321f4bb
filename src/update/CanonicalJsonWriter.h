#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <expected>
#include <utility>
#include <variant>
#include <vector>

// The one way a signed JSON object is written, byte for byte, by the application when it checks a
// signature and by whatever signs: compact UTF-8 with no spaces or line breaks, members in
// ascending order of their keys, integers in plain decimal, text as itself ("/" and every non-ASCII
// character unescaped) except for quotation mark and backslash (escaped with a backslash), line feed,
// carriage return and tab (\n, \r, \t) and the other control characters (\u00xx, lower-case hex).
// Pure; any thread.
namespace CanonicalJsonWriter {

using Value = std::variant<qint64, QString>;
using Member = std::pair<QString, Value>;

// Fails, with an English diagnostic, when a key or a text holds a lone surrogate (it has no UTF-8
// form, and replacing it would sign other bytes than the ones meant).
std::expected<QByteArray, QString> object(std::vector<Member> members);

} // namespace CanonicalJsonWriter
