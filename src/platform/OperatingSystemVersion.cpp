/*
 * Derives a "major.minor" string from os-release text. systemVersionString() picks the file,
 * fromOsRelease() finds the first VERSION_ID line, and the helpers strip its quotes and normalise
 * both numbers. Each failure on the way ends in the same unknown version, so callers always get
 * two decimal numbers.
 */
#include "OperatingSystemVersion.h"

#include "SmallFile.h"

#include <optional>

namespace OperatingSystemVersion {

namespace {

const QString osReleaseUnknownVersion = QStringLiteral("0.0");

// A run of ASCII digits as a number without leading zeros; nothing for anything else.
std::optional<QString> osReleaseDecimal(QStringView text)
{
    // Nine digits reach at most 999,999,999, which fits an int, so toInt() below cannot overflow.
    if (text.isEmpty() || text.size() > 9)
        return std::nullopt;
    for (const QChar character : text) {
        if (character < u'0' || character > u'9')
            return std::nullopt;
    }
    return QString::number(text.toInt());
}

// The value of an os-release assignment, without the quotes it may stand in.
QString osReleaseUnquoted(QString value)
{
    // The length test keeps a lone quote from counting as both the opening and the closing one.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

} // namespace

QString fromOsRelease(const QByteArray &text)
{
    const QStringList lines = QString::fromUtf8(text).split(u'\n');
    for (const QString &line : lines) {
        const QString trimmed = line.trimmed();
        if (!trimmed.startsWith(u"VERSION_ID="))
            continue;
        // "22.04.1" in quotes splits into 22, 04 and 1; the third part is ignored and the result
        // is "22.4".
        const QStringList parts = osReleaseUnquoted(trimmed.mid(11)).split(u'.');
        const std::optional<QString> major = osReleaseDecimal(parts.value(0));
        // "12" has no second part and takes 0, while "12." has an empty one and makes the version
        // unknown.
        const std::optional<QString> minor =
            parts.size() > 1 ? osReleaseDecimal(parts[1]) : QStringLiteral("0");
        if (!major || !minor)
            return osReleaseUnknownVersion;
        return *major + u'.' + *minor;
    }
    return osReleaseUnknownVersion;
}

QString systemVersionString(const QStringList &files)
{
    for (const QString &file : files) {
        // The first readable file decides, even when it names no version; later files are not
        // consulted then.
        if (const std::optional<QByteArray> text = SmallFile::read(file))
            return fromOsRelease(*text);
    }
    return osReleaseUnknownVersion;
}

} // namespace OperatingSystemVersion
