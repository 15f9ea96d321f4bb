/*
 * Formats the size and date of a found file for its list row, and packs the raw values into a map
 * for QML.
 */
#include "FileCandidateRowText.h"

#include "ByteCountFormatter.h"
#include "DisplayDate.h"

#include <QCoreApplication>

namespace FileCandidateRowText {

QString sizeText(qint64 allocatedBytes)
{
    return ByteCountFormatter::gigabytesAndTerabytes().string(allocatedBytes);
}

QString modifiedText(const std::optional<QDateTime> &modifiedAt)
{
    // An optional can hold an invalid QDateTime, so both are tested; otherwise "修改于" could stand
    // without a date.
    if (!modifiedAt || !modifiedAt->isValid())
        return {};
    return QCoreApplication::translate("FileCandidateRow", "修改于 %1")
        .arg(DisplayDate::abbreviated(*modifiedAt, DisplayDate::TimeStyle::shortened));
}

QVariantMap rowValue(const CleanupFileCandidate &file)
{
    QVariantMap value{
        {QStringLiteral("path"), file.path()},
        {QStringLiteral("allocatedBytes"), file.allocatedBytes()},
    };
    // In QML an absent key reads as undefined, for which CleanupWidgetTexts::fileModifiedText()
    // returns an empty text.
    if (file.modifiedAt())
        value.insert(QStringLiteral("modifiedAt"), *file.modifiedAt());
    return value;
}

} // namespace FileCandidateRowText
