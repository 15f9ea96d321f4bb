#pragma once

#include "CoreLogging.h"
#include "SystemErrorText.h"

#include <QCoroFuture>
#include <QCoroTask>
#include <QFuture>
#include <QString>

#include <exception>
#include <expected>

// Awaits a worker's future and turns a failure it carries into its sentence: SystemErrorText's
// clause for an exception that carries a system error (its own text goes to the log), the text of
// any other std::exception unchanged (workers throw their own sentences), or `unknownFailure` for
// anything that is not a std::exception. For screen models that show why an operation failed.
template <typename T>
QCoro::Task<std::expected<T, QString>> awaitOutcome(QFuture<T> future, QString unknownFailure)
{
    try {
        T result = co_await future;
        co_return std::expected<T, QString>(std::move(result));
    } catch (const std::exception &error) {
        qCInfo(lcCore, "A worker failed: %s", error.what());
        co_return std::unexpected(SystemErrorText::forException(error).value_or(QString::fromUtf8(error.what())));
    } catch (...) {
        co_return std::unexpected(std::move(unknownFailure));
    }
}
