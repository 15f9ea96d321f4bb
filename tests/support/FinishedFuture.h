#pragma once

#include <QFuture>
#include <QTest>

#include <gtest/gtest.h>

// The result of a worker's future, waited for with the event loop turning; a future that has not
// finished within a minute fails the current test (and is then waited for without the loop).
template <typename T> T finishedResult(QFuture<T> future)
{
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, 60000))
        ADD_FAILURE() << "the worker did not finish";
    future.waitForFinished();
    return future.result();
}
