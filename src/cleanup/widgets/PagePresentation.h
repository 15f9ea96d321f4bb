#pragma once

#include <QString>
#include <QVariant>

// What a scan-then-run page (the cleanable-items page, the uninstaller section) shows below its
// header, read from its view model the same way on both: the content chosen by the scan phase and,
// once the scan has completed, by the run phase; and after a run its verified receipt, the reason no
// receipt could be built, or nothing. The view models' phase enums share their case names. Pure; UI
// thread (it reads the view model).
namespace PagePresentation {

// Each page's words for its contents.
struct Keys
{
    QString idle;
    QString scanning;
    QString results;
    QString running;
    QString completion;
    QString cancelled;
    QString failed;
};

template <typename ScanPhase, typename RunPhase> QString key(ScanPhase scan, RunPhase run, const Keys &keys)
{
    switch (scan) {
    case ScanPhase::idle:
        return keys.idle;
    case ScanPhase::scanning:
        return keys.scanning;
    case ScanPhase::cancelled:
        return keys.cancelled;
    case ScanPhase::failed:
        return keys.failed;
    case ScanPhase::completed:
        break;
    }
    switch (run) {
    case RunPhase::idle:
        return keys.results;
    case RunPhase::running:
        return keys.running;
    case RunPhase::completed:
        break;
    }
    return keys.completion;
}

// "receipt", "receiptFailure" or "" (nothing to show); "" without a view model.
template <typename ViewModel> QString completionContent(const ViewModel *model)
{
    if (!model)
        return {};
    if (model->lastExecutionReceipt())
        return QStringLiteral("receipt");
    if (model->executionReceiptBuildError())
        return QStringLiteral("receiptFailure");
    return {};
}

template <typename ViewModel> QVariant receipt(const ViewModel *model)
{
    if (!model || !model->lastExecutionReceipt())
        return {};
    return QVariant::fromValue(*model->lastExecutionReceipt());
}

template <typename ViewModel> QVariant receiptBuildError(const ViewModel *model)
{
    if (!model || !model->executionReceiptBuildError())
        return {};
    return QVariant::fromValue(*model->executionReceiptBuildError());
}

} // namespace PagePresentation
