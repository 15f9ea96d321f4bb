#pragma once

#include <QString>
#include <QUuid>

#include <optional>

// UUIDs as the application writes them: upper-case hexadecimal in 8-4-4-4-12 groups, no braces.
namespace UuidText {

QString create();
QString of(const QUuid &uuid);
// Accepts the 8-4-4-4-12 form in either case, without braces.
std::optional<QUuid> parse(const QString &text);

} // namespace UuidText
