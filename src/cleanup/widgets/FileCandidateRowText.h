#pragma once

#include "CleanupFileCandidate.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

// The texts of the row that lists one found file, and the value a screen hands to FileCandidateRow
// in QML. Pure; any thread.
namespace FileCandidateRowText {

// The allocated size in gigabytes or terabytes.
QString sizeText(qint64 allocatedBytes);
// "修改于 " and the abbreviated date with the shortened time; empty without a date.
QString modifiedText(const std::optional<QDateTime> &modifiedAt);
// {path, allocatedBytes, modifiedAt}; `modifiedAt` is left out when the file has no date.
QVariantMap rowValue(const CleanupFileCandidate &file);

} // namespace FileCandidateRowText
