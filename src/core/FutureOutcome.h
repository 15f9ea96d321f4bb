#pragma once

#include <QCoroFuture>
#include <QCoroTask>
#include <QFuture>
#include <QString>

#include <exception>
#include <expected>

// Awaits a worker's future and turns a failure it carries into its sentence: the exception's own
// text unchanged, or `unknownFailure` for anything that is not a std::exception. For screen models
// that show a failed operation's text as it came.
template <typename T>
QCoro::Task<std::expected<T, QString>> awaitOutcome(QFuture<T> future, QString unknownFailure)
{
    try {
        T result = co_await future;
        co_return std::expected<T, QString>(std::move(result));
    } catch (const std::exception &error) {
        co_return std::unexpected(QString::fromUtf8(error.what()));
    } catch (...) {
        co_return std::unexpected(std::move(unknownFailure));
    }
}
