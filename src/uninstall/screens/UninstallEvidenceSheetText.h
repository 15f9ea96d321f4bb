#pragma once

#include "UninstallEvidenceDetail.h"

#include <QString>
#include <QVariantMap>

#include <optional>

// Everything the uninstall evidence sheet shows for one detail, ready for QML (see the
// implementation for the keys): the header, the rows of its four sections, the coverage metrics and
// issue samples, the boundary and, for a leftover, the leftover itself for the two ignore requests.
// Pure; any thread; translated for the current locale.
namespace UninstallEvidenceSheetText {

// The symbol of a coverage status in the sheet's coverage headline; none reads as unknown.
QString coverageSymbol(std::optional<CoverageStatus> status);

QVariantMap of(const UninstallEvidenceDetail &detail);

} // namespace UninstallEvidenceSheetText
