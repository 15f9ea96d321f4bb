#pragma once

#include "LocalOperationHistoryFileAccess.h"
#include "OperationHistoryEnvelope.h"
#include "OperationHistoryPaths.h"
#include "OperationHistoryStore.h"
#include "TemporaryHome.h"

#include <QByteArray>
#include <QFuture>
#include <QSet>
#include <QString>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// The live file access, except for the operations a test makes fail (with EIO's text) and a read
// limit a test may lower.
class ScriptedFileAccess final : public OperationHistoryFileAccessing
{
public:
    bool fileExists(const QString &path) const override { return m_local.fileExists(path); }
    std::expected<QByteArray, SystemError> readData(const QString &path) const override;
    std::expected<void, SystemError> writeAtomically(const QByteArray &data, const QString &path) const override;
    std::expected<void, SystemError> removeItem(const QString &path) const override;
    std::expected<void, SystemError> createDirectory(const QString &path) const override;
    qint64 readByteLimit() const override { return m_local.readByteLimit(); }

    void setReadByteLimit(qint64 limit) { m_local = LocalOperationHistoryFileAccess(limit); }

    bool failWrites = false;
    bool failFolders = false;
    QSet<QString> unreadable;
    QSet<QString> undeletable;
    // Reads run with an ordinary user's file permissions (tests run as root in CI).
    bool readsAsOrdinaryUser = false;
    mutable int writeCount = 0;

private:
    LocalOperationHistoryFileAccess m_local;
};

// The value of a future, once it is there; the event loop runs meanwhile. The limit is generous: a
// loaded two-core machine running the sanitised build can take seconds over a large history.
template <typename T> T awaited(QFuture<T> future)
{
    EXPECT_TRUE(QTest::qWaitFor([&] { return future.isFinished(); }, 60000));
    return future.result();
}

// A temporary home with the history's folder in it (not yet created) and a store over it.
class HistoryStoreFixture : public testing::Test
{
protected:
    HistoryStoreFixture();

    std::shared_ptr<OperationHistoryStore> makeStore(qsizetype limit = 50);

    QByteArray read(const QString &path) const;
    void write(const QString &path, const QByteArray &bytes) const;
    void writeEnvelope(const OperationHistoryEnvelope &envelope) const { write(paths.historyFilePath, envelope.encoded()); }
    // The history document as it is on disk now.
    OperationHistoryEnvelope storedEnvelope() const;

    TemporaryHome home;
    OperationHistoryPaths paths;
    std::shared_ptr<ScriptedFileAccess> files = std::make_shared<ScriptedFileAccess>();
};
