#pragma once

#include "OperationPlanExportError.h"

// Why the cleanup screen could not export its plan.
using CleanupPlanExportError = OperationPlanExportError;
