#include "ExecutionReceiptCapacityFormatter.h"

#include <cmath>

namespace ExecutionReceiptCapacityFormatter {

QString string(qint64 byteCount)
{
    if (byteCount <= 0)
        return QStringLiteral("0 KB");
    const struct
    {
        double divisor;
        const char16_t *unit;
    } units[]{
        {1099511627776.0, u"TB"},
        {1073741824.0, u"GB"},
        {1048576.0, u"MB"},
        {1024.0, u"KB"},
    };
    const double value = double(byteCount);
    for (const auto &unit : units) {
        if (value < unit.divisor)
            continue;
        // Hundredths, rounded half away from zero; the unit is chosen before rounding, so 1023.999 MB
        // reads "1024 MB". Written from the integer so that no binary fraction shows.
        const qint64 hundredths = std::llround(value / unit.divisor * 100.0);
        const QString whole = QString::number(hundredths / 100);
        const qint64 fraction = hundredths % 100;
        QString number = whole;
        if (fraction % 10 == 0 && fraction != 0)
            number = whole + u'.' + QString::number(fraction / 10);
        else if (fraction != 0)
            number = whole + u'.' + QString::number(fraction).rightJustified(2, u'0');
        return number + u' ' + QString::fromUtf16(unit.unit);
    }
    return QStringLiteral("1 KB");
}

} // namespace ExecutionReceiptCapacityFormatter
