/*
 * Turns a save result into a message and its kind, testing success first and cancellation second,
 * so what reaches the last line is a real failure.
 */
#include "OperationPlanExportFeedback.h"

OperationPlanExportFeedback OperationPlanExportFeedback::fromSaveResult(const OperationPlanSaveResult &result,
                                                                        const Texts &texts)
{
    if (result.succeeded())
        return {texts.success, Kind::success};
    if (result.isCancellation())
        return {texts.cancelled, Kind::cancelled};
    // The description appears just where the sentence has "%1"; without that marker arg() leaves
    // the sentence unchanged.
    return {texts.failure.arg(result.errorDescription()), Kind::failure};
}

QString OperationPlanExportFeedback::kindWord() const
{
    switch (m_kind) {
    case Kind::success:
        return QStringLiteral("success");
    case Kind::cancelled:
        return QStringLiteral("cancelled");
    case Kind::failure:
        return QStringLiteral("failure");
    }
    return {};
}
