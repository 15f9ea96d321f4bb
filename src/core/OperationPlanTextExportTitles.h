#pragma once

#include "CoverageStatus.h"
#include "IdentitySnapshot.h"
#include "ImpactLevel.h"
#include "OperationPlan.h"
#include "OperationPlanDomain.h"
#include "OperationPlanItem.h"
#include "OperationPlanItemCategory.h"
#include "Recoverability.h"
#include "RestrictionReason.h"
#include "ScanScope.h"

#include <QString>
#include <QStringView>

// The exported plan's own wording of the planning vocabulary, translated for the current locale.
// Other screens word the same values their own way. Pure functions, thread-safe.
namespace OperationPlanTextExportTitles {

QString title(OperationPlanDomain domain);
QString title(ScannerKind scanner);
QString title(ScanPhase phase);
QString title(CoverageStatus status);
QString title(IdentitySnapshotItemType itemType);
QString title(ImpactLevel impact);
// The category with its escaped payload: the cleanup location identifier or the residue kind's
// display name.
QString title(const OperationPlanItemCategory &category);

QString text(OperationPlanSafetyBoundary boundary);
QString text(Recoverability recoverability);
QString text(RestrictionReason restriction);
QString text(OperationPlanWarning warning);

// A title followed by the value's stored form in full-width parentheses, as in "已完成（completed）".
QString withStoredForm(const QString &title, QStringView storedWord);

} // namespace OperationPlanTextExportTitles
