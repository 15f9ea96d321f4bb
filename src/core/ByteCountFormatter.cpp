/*
 * Formats a byte count by choosing a unit row, scaling the magnitude and trimming the localized
 * number. The sign is set aside at the start and put back once rounding is done, so negative
 * counts choose units just as positive ones do.
 */
#include "ByteCountFormatter.h"

#include <QCoreApplication>

#include <array>
#include <cmath>

namespace {

struct UnitRow
{
    ByteCountFormatter::Unit unit;
    double factor;
    int fractionDigits;
};

// Rows must stay in ascending order: string() starts from the first allowed row and lets later
// ones replace it.
constexpr std::array<UnitRow, 5> unitRows{{
    {ByteCountFormatter::bytes, 1.0, 0},
    {ByteCountFormatter::kilobytes, 1e3, 0},
    {ByteCountFormatter::megabytes, 1e6, 1},
    {ByteCountFormatter::gigabytes, 1e9, 2},
    {ByteCountFormatter::terabytes, 1e12, 2},
}};

QString unitName(ByteCountFormatter::Unit unit)
{
    switch (unit) {
    case ByteCountFormatter::bytes:
        return QCoreApplication::translate("ByteCountFormatter", "字节");
    case ByteCountFormatter::kilobytes:
        return QStringLiteral("KB");
    case ByteCountFormatter::megabytes:
        return QStringLiteral("MB");
    case ByteCountFormatter::gigabytes:
        return QStringLiteral("GB");
    case ByteCountFormatter::terabytes:
        return QStringLiteral("TB");
    }
    return {};
}

// Drops trailing zeros of the fraction and a decimal point left alone.
QString trimmedFraction(QString text, const QLocale &locale)
{
    const QString point = locale.decimalPoint();
    // Whole numbers must leave here, or dropping zeros would turn "100" into "1".
    if (!text.contains(point))
        return text;
    const QString zero = locale.zeroDigit();
    while (text.endsWith(zero))
        text.chop(zero.size());
    if (text.endsWith(point))
        text.chop(point.size());
    return text;
}

} // namespace

// An empty mask would leave string() with no row to choose, so 0 becomes gigabytes and terabytes.
ByteCountFormatter::ByteCountFormatter(unsigned allowedUnits, QLocale locale)
    : m_allowedUnits(allowedUnits ? allowedUnits : unsigned(gigabytes | terabytes)), m_locale(std::move(locale))
{
}

ByteCountFormatter ByteCountFormatter::gigabytesAndTerabytes(QLocale locale)
{
    return ByteCountFormatter(gigabytes | terabytes, std::move(locale));
}

QString ByteCountFormatter::string(qint64 byteCount) const
{
    // Converted to double before abs, because the lowest qint64 has no positive counterpart.
    const double magnitude = std::abs(double(byteCount));
    const UnitRow *chosen = nullptr;
    for (const UnitRow &row : unitRows) {
        if (!(m_allowedUnits & row.unit))
            continue;
        // With gigabytes and terabytes allowed, 5,230,000 bytes stays on the gigabyte row though
        // below its factor, while 2e12 bytes moves on to terabytes.
        if (!chosen || magnitude >= row.factor)
            chosen = &row;
    }

    const double value = magnitude / chosen->factor;
    int digits = chosen->fractionDigits;
    // For 5,230,000 bytes the value is 0.00523 GB; log10 floors to -3, so 4 digits give "0.0052".
    if (value > 0 && value < 1) {
        // Two significant digits, at most six decimals.
        digits = std::min(6, std::max(digits, 1 - int(std::floor(std::log10(value)))));
    }
    QString number = trimmedFraction(m_locale.toString(value, 'f', digits), m_locale);
    // A small negative count can round to zero: -100 bytes in gigabytes is 0.0000001, which six
    // decimals show as "0", so it gets no minus sign.
    if (byteCount < 0 && number != m_locale.toString(0))
        number.prepend(m_locale.negativeSign());
    return QStringLiteral("%1 %2").arg(number, unitName(chosen->unit));
}
