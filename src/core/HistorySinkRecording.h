#pragma once

#include "CoreLogging.h"
#include "ExecutionReceipt.h"
#include "ExecutionResultSet.h"
#include "OperationPlan.h"
#include "SystemErrorText.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QCoroTask>
#include <QString>

#include <exception>
#include <memory>
#include <optional>

// Hands a finished run to a history sink (CleanupHistoryStoring, UninstallHistoryStoring) and
// returns the warning to show when it could not be recorded, however the sink failed: its own
// sentence, or one built from an exception that escaped it. Nothing when it was recorded. Whatever
// the sink does, the caller publishes the run's outcome: its items are already in the Trash. Takes
// everything by value so that the run is recorded even when the screen model is gone.
template <typename Sink, typename Entry>
QCoro::Task<std::optional<QString>>
recordRunInHistory(std::shared_ptr<Sink> sink, Entry entry, OperationPlan plan,
                   std::optional<ExecutionReceipt> receipt, std::optional<QString> receiptError,
                   ExecutionResultSet resultSet)
{
    try {
        const auto appended = co_await sink->append(std::move(entry), std::move(plan), std::move(receipt),
                                                    std::move(receiptError), std::move(resultSet));
        if (!appended)
            co_return appended.error().description();
        co_return std::nullopt;
    } catch (const std::exception &error) {
        qCInfo(lcCore, "Recording a run in the history failed: %s", error.what());
        if (const std::optional<QString> clause = SystemErrorText::forException(error))
            co_return QCoreApplication::translate("HistorySinkRecording", "操作记录未能保存：%1。").arg(*clause);
        co_return QCoreApplication::translate("HistorySinkRecording", "操作记录未能保存：发生未知错误。");
    } catch (...) {
        co_return QCoreApplication::translate("HistorySinkRecording", "操作记录未能保存：发生未知错误。");
    }
}
