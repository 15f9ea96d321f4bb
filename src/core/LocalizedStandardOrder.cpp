#include "LocalizedStandardOrder.h"

#include <QLocale>

namespace LocalizedStandardOrder {

QCollator collator()
{
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    collator.setIgnorePunctuation(false);
    return collator;
}

int compare(const QString &a, const QString &b)
{
    return collator().compare(a, b);
}

} // namespace LocalizedStandardOrder
