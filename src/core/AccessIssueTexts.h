#pragma once

#include "ScanCoverage.h"

#include <QStringList>
#include <QtGlobal>

#include <optional>

// The older short list of access problems that scan reports still offer: for every retained issue
// that projects to it, in coverage and sample order, "<path>：<message>" (full-width colon, nothing
// around it), or the message alone when the issue has no path. Pure; any thread.
namespace AccessIssueTexts {

// All such texts, or only the first `limit` of them.
QStringList of(const QList<ScanCoverage> &coverage, std::optional<qsizetype> limit = std::nullopt);

} // namespace AccessIssueTexts
