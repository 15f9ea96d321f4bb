#pragma once

#include "OperationPlan.h"
#include "OperationPlanTextExport.h"
#include "OperationPlanTextExportError.h"

#include <QString>

#include <expected>

// Renders a frozen plan as a fixed, line-oriented Chinese review document (read-only, stating that
// it authorises nothing) and proposes its file name. Every free-text value is escaped so that it
// stays on its own line. Exporting changes nothing on disk or in any store; the screens hand the
// text to the save panel. Pure functions of the plan and the current locale; any thread (the screen
// models call it on the UI thread).
struct OperationPlanTextExporter
{
    // The plan, its document and its file name, once validate() passed.
    std::expected<OperationPlanTextExport, OperationPlanTextExportError>
    makeExport(const OperationPlan &plan) const;

    // The rules a plan must keep before any text is made: items present, each `order` equal to its
    // position, an uninstall plan starting with its application bundle, and `estimatedBytes` equal to
    // the items' total (which must not overflow). The first failure is returned.
    std::expected<void, OperationPlanTextExportError> validate(const OperationPlan &plan) const;

    // The whole document, lines joined by line feeds, with one final line feed. Never fails.
    QString makeText(const OperationPlan &plan) const;

    // "Mirelune-<domain>-plan-YYYYMMDD-HHMMSS.txt" with the freezing instant in UTC; the fallback name
    // "Mirelune-operation-plan.txt" for a plan without a valid freezing instant.
    QString makeFilename(const OperationPlan &plan) const;
};
