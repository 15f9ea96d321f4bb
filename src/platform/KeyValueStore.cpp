/*
 * Reads typed values out of the store. Every reader fetches the value once through object() and
 * then goes by the type id it was stored under. The string and list readers convert nothing: a
 * stored 5 is not the string "5". integerValue also accepts a floating-point number that is whole,
 * and boolValue is the lenient one, judging numbers and strings by content. What does not fit
 * reads as false in boolValue and as nothing in the others.
 */
#include "KeyValueStore.h"

#include <cmath>

namespace {

// One index moves past blanks, then at most one sign, then zeros, and the character it stops at
// decides. " -007" stops at 7 and is true; "0x1" stops at x and is false.
bool stringReadsTrue(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-'))
        ++i;
    while (i < text.size() && text.at(i) == u'0')
        ++i;
    // Empty, blank and all-zero text ends here, before at(i) would read past the end.
    if (i >= text.size())
        return false;
    const QChar c = text.at(i);
    return c == u'Y' || c == u'y' || c == u'T' || c == u't' || (c >= u'1' && c <= u'9');
}

} // namespace

bool KeyValueStore::boolValue(const QString &key) const
{
    const auto value = object(key);
    if (!value)
        return false;
    switch (value->typeId()) {
    case QMetaType::Bool:
        return value->toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        // An unsigned value above the signed range turns negative here but stays non-zero, so the
        // answer is still right.
        return value->toLongLong() != 0;
    case QMetaType::Double:
        return value->toDouble() != 0.0;
    case QMetaType::QString:
        return stringReadsTrue(value->toString());
    default:
        return false;
    }
}

std::optional<QString> KeyValueStore::stringValue(const QString &key) const
{
    const auto value = object(key);
    if (!value || value->typeId() != QMetaType::QString)
        return std::nullopt;
    return value->toString();
}

std::optional<qint64> KeyValueStore::integerValue(const QString &key) const
{
    const auto value = object(key);
    if (!value)
        return std::nullopt;
    switch (value->typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        return value->toLongLong();
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        // Beyond this bound the cast below would wrap to a negative number.
        if (value->toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return qint64(value->toULongLong());
    case QMetaType::Double: {
        const double d = value->toDouble();
        // 9.0e15 lies just under 2^53, so every whole number let through is held exactly by a
        // double and fits qint64. 3.0 gives 3; 2.5, NaN and infinity give nothing.
        if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) > 9.0e15)
            return std::nullopt;
        return qint64(d);
    }
    default:
        return std::nullopt;
    }
}

std::optional<QStringList> KeyValueStore::stringListValue(const QString &key) const
{
    const auto value = object(key);
    if (!value)
        return std::nullopt;
    if (value->typeId() == QMetaType::QStringList)
        return value->toStringList();
    if (value->typeId() != QMetaType::QVariantList)
        return std::nullopt;
    // One element of another type refuses the whole list instead of shortening it. An empty list
    // gives an empty list, not nothing.
    QStringList strings;
    for (const QVariant &element : value->toList()) {
        if (element.typeId() != QMetaType::QString)
            return std::nullopt;
        strings.append(element.toString());
    }
    return strings;
}
