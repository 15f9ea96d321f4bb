/*
 * Gives history tests a store over a temporary home and a file access whose failures they can
 * script. A scripted call either returns EIO before touching the disk or goes on to the live
 * access. The fixture's read and write helpers bypass that script, so tests can prepare and
 * inspect files even while failures are switched on.
 */
#include "HistoryStoreFixture.h"

#include "UnprivilegedCall.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

std::expected<QByteArray, SystemError> ScriptedFileAccess::readData(const QString &path) const
{
    if (unreadable.contains(path))
        return std::unexpected(SystemError::fromErrno(EIO));
    if (!readsAsOrdinaryUser)
        return m_local.readData(path);
    std::expected<QByteArray, SystemError> bytes;
    // The result comes back through the captured reference.
    UnprivilegedCall::run([&] { bytes = m_local.readData(path); });
    return bytes;
}

std::expected<void, SystemError> ScriptedFileAccess::writeAtomically(const QByteArray &data, const QString &path) const
{
    if (failWrites)
        return std::unexpected(SystemError::fromErrno(EIO));
    // Counts writes passed on to the live access, whatever their outcome; scripted failures are
    // left out.
    ++writeCount;
    return m_local.writeAtomically(data, path);
}

std::expected<void, SystemError> ScriptedFileAccess::removeItem(const QString &path) const
{
    if (undeletable.contains(path))
        return std::unexpected(SystemError::fromErrno(EIO));
    return m_local.removeItem(path);
}

std::expected<void, SystemError> ScriptedFileAccess::createDirectory(const QString &path) const
{
    if (failFolders)
        return std::unexpected(SystemError::fromErrno(EIO));
    return m_local.createDirectory(path);
}

// Relies on home being declared before paths.
HistoryStoreFixture::HistoryStoreFixture() : paths(OperationHistoryPaths::standard(home.locations())) {}

std::shared_ptr<OperationHistoryStore> HistoryStoreFixture::makeStore(qsizetype limit)
{
    return std::make_shared<OperationHistoryStore>(paths, limit, files);
}

QByteArray HistoryStoreFixture::read(const QString &path) const
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

void HistoryStoreFixture::write(const QString &path, const QByteArray &bytes) const
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

OperationHistoryEnvelope HistoryStoreFixture::storedEnvelope() const
{
    const auto envelope = OperationHistoryEnvelope::decoded(read(paths.historyFilePath));
    EXPECT_TRUE(envelope);
    // An undecodable file fails the expectation above, then yields an empty envelope so the test
    // can carry on.
    return envelope.value_or(OperationHistoryEnvelope());
}
