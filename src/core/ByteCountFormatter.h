#pragma once

#include <QLocale>
#include <QString>
#include <QtGlobal>

// Writes a byte count for people, in the file style (units of 1,000 bytes) with the unit shown and
// adaptive precision: no decimals for bytes and kilobytes, one for megabytes, two for gigabytes and
// terabytes, trailing zeros dropped. The count is written in the largest allowed unit it reaches,
// else in the smallest allowed unit, where a fraction keeps two significant digits (so a few
// megabytes read as a fraction of a gigabyte). The cleanup and uninstaller screens allow gigabytes
// and terabytes only; space analysis allows kilobytes to terabytes. Receipts use their own formatter.
// Plain value; any thread.
class ByteCountFormatter
{
public:
    // The allowed units, combined as flags; gigabytes | terabytes is 24.
    enum Unit : unsigned {
        bytes = 1,
        kilobytes = 2,
        megabytes = 4,
        gigabytes = 8,
        terabytes = 16,
    };

    explicit ByteCountFormatter(unsigned allowedUnits, QLocale locale = QLocale());

    // Gigabytes and terabytes only: the byte counts of the cleanup and uninstaller screens.
    static ByteCountFormatter gigabytesAndTerabytes(QLocale locale = QLocale());

    QString string(qint64 byteCount) const;

private:
    unsigned m_allowedUnits;
    QLocale m_locale;
};
