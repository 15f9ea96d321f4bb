#pragma once

#include "../../space/SpaceChangeTestSupport.h"
#include "FixedClock.h"
#include "SpaceChangeHistoryDocument.h"
#include "SpaceChangeHistoryStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <atomic>
#include <memory>

// A space-change history in a folder of its own, seeded with a number of records in one of the store's
// conditions, over the local file system with a switch that makes every write of the history fail.
// UI thread.
class SpaceChangeRecordsFixture
{
public:
    // Local files; writes of the history fail while `failWrites` is set.
    class FailableFileAccess final : public SpaceChangeFileAccessing
    {
    public:
        std::expected<void, SystemError> createDirectoryIfNeeded(const QString &path) const override
        {
            return m_local.createDirectoryIfNeeded(path);
        }
        bool fileExists(const QString &path) const override { return m_local.fileExists(path); }
        std::expected<QByteArray, SystemError> readData(const QString &path) const override
        {
            return m_local.readData(path);
        }
        std::expected<void, SystemError> writeAtomically(const QByteArray &data,
                                                         const QString &path) const override
        {
            if (failWrites && path.endsWith(u"space-change-history.json"))
                return std::unexpected(SystemError::fromErrno(ENOSPC));
            return m_local.writeAtomically(data, path);
        }

        std::atomic<bool> failWrites = false;

    private:
        LocalSpaceChangeFileAccess m_local;
    };

    // `records` valid records for `ready` and `saltMissing` (which needs at least one); the damaged
    // conditions hold none that can be read.
    std::unique_ptr<SpaceChangeHistoryStore> makeStore(SpaceChangeStoreCondition condition, int records)
    {
        QDir().mkpath(m_paths.folder());
        QFile::remove(m_paths.historyFilePath);
        QFile::remove(m_paths.saltFilePath);
        QList<SpaceChangeSnapshot> snapshots;
        for (int index = 0; index < records; ++index)
            snapshots.append(SpaceChangeTestSupport::snapshot(
                double(SpaceChangeTestSupport::finishedAt(index).toSecsSinceEpoch())));
        switch (condition) {
        case SpaceChangeStoreCondition::ready:
            write(m_paths.saltFilePath, QByteArray(64, 'a') + '\n');
            write(m_paths.historyFilePath, SpaceChangeHistoryDocument::encoded(snapshots).value());
            break;
        case SpaceChangeStoreCondition::saltMissing:
            write(m_paths.historyFilePath, SpaceChangeHistoryDocument::encoded(snapshots).value());
            break;
        case SpaceChangeStoreCondition::corrupt:
            write(m_paths.historyFilePath, "{\"formatVersion\": 1, \"snapshots\": [");
            break;
        case SpaceChangeStoreCondition::migrationFailed:
            write(m_paths.historyFilePath, R"({"formatVersion":2,"snapshots":[]})");
            break;
        }
        return std::make_unique<SpaceChangeHistoryStore>(
            m_access, std::make_shared<SystemSpaceChangeRandomSource>(), m_paths, m_clock.clock());
    }

    FailableFileAccess &access() { return *m_access; }
    const SpaceChangeStoragePaths &paths() const { return m_paths; }
    QByteArray historyBytes() const
    {
        QFile file(m_paths.historyFilePath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }

    QTemporaryDir m_folder;
    SpaceChangeStoragePaths m_paths = SpaceChangeStoragePaths::in(m_folder.path() + u"/Mirelune");
    std::shared_ptr<FailableFileAccess> m_access = std::make_shared<FailableFileAccess>();
    FixedClock m_clock{SpaceChangeTestSupport::finishedAt(3600)};
};
