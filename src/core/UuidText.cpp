/*
 * Creates, formats and parses UUID text, with of() as the one place that sets the written form.
 */
#include "UuidText.h"

#include <QRegularExpression>

namespace UuidText {

QString create()
{
    return of(QUuid::createUuid());
}

QString of(const QUuid &uuid)
{
    return uuid.toString(QUuid::WithoutBraces).toUpper();
}

std::optional<QUuid> parse(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    // Needed because QUuid::fromString also takes braced text.
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    return QUuid::fromString(text);
}

} // namespace UuidText
