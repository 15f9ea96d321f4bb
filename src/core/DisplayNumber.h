#pragma once

#include <QLocale>
#include <QString>
#include <QtGlobal>

namespace DisplayNumber {

// A count as the screens write it: the locale's integer format, always with its group separator
// (the C locale leaves it out by default). Pure; any thread.
QString groupedInteger(qint64 value, QLocale locale = QLocale());

} // namespace DisplayNumber
