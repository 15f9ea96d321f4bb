#include "OperationPlanExportFeedback.h"

OperationPlanExportFeedback OperationPlanExportFeedback::fromSaveResult(const OperationPlanSaveResult &result,
                                                                        const Texts &texts)
{
    if (result.succeeded())
        return {texts.success, Kind::success};
    if (result.isCancellation())
        return {texts.cancelled, Kind::cancelled};
    return {texts.failure.arg(result.errorDescription()), Kind::failure};
}
