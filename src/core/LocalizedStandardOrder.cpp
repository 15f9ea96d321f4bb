#include "LocalizedStandardOrder.h"

#include <QLocale>

namespace LocalizedStandardOrder {

QCollator collator()
{
    // The C locale's collator compares code units and ignores numeric mode; a process started
    // without a language still lists names the way people read them, by the root collation.
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator collator{locale};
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
