#pragma once

#include "HttpsTunnelServer.h"
#include "UpdateNetworkError.h"

#include <QByteArray>
#include <QFuture>
#include <QString>
#include <QTest>

#include <gtest/gtest.h>

#include <expected>
#include <ostream>

// What the downloader tests share: readable failure messages, waiting for a transfer in the event
// loop, and the bytes of a generated body.
inline void PrintTo(const UpdateNetworkError &error, std::ostream *stream)
{
    *stream << "{kind " << int(error.kind) << ", number " << error.number << ", text \"" << error.text.toStdString()
            << "\", second \"" << error.secondText.toStdString() << "\"}";
}

template <typename T> void PrintTo(const std::expected<T, UpdateNetworkError> &result, std::ostream *stream)
{
    if (result.has_value())
        *stream << "success";
    else
        PrintTo(result.error(), stream);
}

template <typename T> T awaitDownload(QFuture<T> future)
{
    EXPECT_TRUE(QTest::qWaitFor([&] { return future.isFinished(); }, 30'000));
    return future.result();
}

inline QByteArray generatedDownloadBody(qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = HttpsTunnelServer::generatedByte(i);
    return bytes;
}
