/*
 * Builds the command line and grant that parent and child exchange, and reads back what the other
 * side or a bundle's Info.plist says. Both sides must go through the same functions here, since a
 * text formed differently on one side would not match on the other. Nothing is kept between calls.
 * The parsers answer a malformed value with nothing or false instead of a guess.
 */
#include "UpdateRelaunchProtocol.h"

#include "StandardizedPath.h"

#include <QFile>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <memory>

namespace UpdateRelaunchProtocol {

QString bundleProtocolKey()
{
    return QStringLiteral("MireluneRelaunchProtocol");
}

QStringList arguments(const UpdateRelaunchTicket &ticket)
{
    return {QString::fromLatin1(flag), QString::fromLatin1(version), ticket.token,
            QString::number(ticket.parentPID), QString::number(ticket.build)};
}

QByteArray grant(const QString &token)
{
    return token.toUtf8() + '\n';
}

std::optional<qint64> parseDecimal(QStringView text)
{
    qsizetype index = 0;
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'+' || text.front() == u'-')) {
        negative = text.front() == u'-';
        index = 1;
    }
    if (index == text.size())
        return std::nullopt;
    // Accumulate towards the negative side, which holds one more value than the positive one.
    qint64 value = 0;
    constexpr qint64 lowest = std::numeric_limits<qint64>::min();
    for (; index < text.size(); ++index) {
        const char16_t character = text.at(index).unicode();
        if (character < u'0' || character > u'9')
            return std::nullopt;
        const int digit = character - u'0';
        // Dividing the shifted limit tells whether the next step still fits, without overflowing.
        // At -922337203685477580 a digit 8 passes and gives exactly the lowest value; with a digit
        // 9 the bound becomes -922337203685477579 and the text is refused.
        if (value < (lowest + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (negative)
        return value;
    // 9223372036854775808 without a minus reaches this point, and negating the lowest value would
    // overflow.
    if (value == lowest)
        return std::nullopt;
    return -value;
}

bool declaresProtocol(const QVariantMap &info)
{
    const QVariant value = info.value(bundleProtocolKey());
    // The stored type is checked first because QVariant would also convert the string "2" to the
    // number.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        return value.toLongLong() == bundleProtocol;
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toULongLong() == quint64(bundleProtocol);
    default:
        return false;
    }
}

bool declaresBuild(const QVariantMap &info, qint64 build)
{
    const QVariant value = info.value(QStringLiteral("CFBundleVersion"));
    if (value.typeId() != QMetaType::QString)
        return false;
    return parseDecimal(value.toString()) == build;
}

QString resolvedPath(const QString &path)
{
    if (path.isEmpty())
        return path;
    // With a null buffer realpath allocates the result with malloc, so it must be released with
    // free.
    const std::unique_ptr<char, decltype(&std::free)> resolved(
        ::realpath(QFile::encodeName(path).constData(), nullptr), &std::free);
    if (!resolved)
        return StandardizedPath::of(path);
    return StandardizedPath::of(QFile::decodeName(resolved.get()));
}

double uptime()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

} // namespace UpdateRelaunchProtocol
