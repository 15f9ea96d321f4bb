#pragma once

#include "OperationPlan.h"

#include <QString>

// A plan rendered for review: the plan that was rendered, the whole document and the proposed file
// name. Made only by the text exporter. Plain value, any thread.
struct OperationPlanTextExport
{
    OperationPlan plan;
    QString text;
    QString suggestedFilename;

    bool operator==(const OperationPlanTextExport &) const = default;
};
