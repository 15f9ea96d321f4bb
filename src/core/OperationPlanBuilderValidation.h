#pragma once

#include "OperationPlanBuildError.h"
#include "OperationPlanDomain.h"
#include "OperationPlanItem.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <expected>
#include <optional>

// The plan builder's item checks, kept apart from how the builder makes and orders its items. Pure,
// any thread.
namespace OperationPlanBuilderValidation {

// Walks the items in list order: position equals `order`, ids and original paths unique (canonical
// equality), the bundle identifier rule of the domain (uninstall: present, acceptable and equal to
// `parentBundleIdentifier`; cleanup: absent), the identity and evidence checks, and the byte total
// without overflow. Returns the total or the first failure; an empty list is emptyPlan(domain).
std::expected<qint64, OperationPlanBuildError>
validateAndTotal(const QList<OperationPlanItem> &items, OperationPlanDomain domain,
                 const std::optional<QString> &parentBundleIdentifier);

// Identifier, absolute paths, non-zero device and inode, nanoseconds in range, sizes, then evidence
// matching the identity, the category and the safety boundary.
std::optional<OperationPlanBuildError> validateIdentity(const OperationPlanItem &item);

} // namespace OperationPlanBuilderValidation
