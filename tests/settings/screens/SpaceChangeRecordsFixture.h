#pragma once

#include "../../space/SpaceChangeTestSupport.h"
#include "FileContents.h"
#include "FixedClock.h"
#include "SpaceChangeHistoryDocument.h"
#include "SpaceChangeHistoryStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

// A space-change history in a folder of its own, seeded with a number of records in one of the store's
// conditions, over the local file system, whose writes of the history can be made to fail. UI thread.
class SpaceChangeRecordsFixture
{
public:
    // `records` valid records for `ready` and `saltMissing` (which needs at least one); the damaged
    // conditions hold none that can be read.
    std::unique_ptr<SpaceChangeHistoryStore> makeStore(SpaceChangeStoreCondition condition, int records)
    {
        QDir().mkpath(m_paths.folder());
        unblockHistoryWrites();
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
        return std::make_unique<SpaceChangeHistoryStore>(std::make_shared<LocalSpaceChangeFileAccess>(),
                                                         std::make_shared<SystemSpaceChangeRandomSource>(),
                                                         m_paths, m_clock.clock());
    }

    // Puts a folder with an entry where the history file is, so that the store's atomic replacement
    // of the file fails (as root too); a loaded store keeps what it read.
    void blockHistoryWrites()
    {
        QFile::remove(m_paths.historyFilePath);
        write(m_paths.historyFilePath + u"/held", "held");
    }
    void unblockHistoryWrites() { QDir(m_paths.historyFilePath).removeRecursively(); }

private:
    static void write(const QString &path, const QByteArray &bytes) { writeFileBytes(path, bytes); }

    QTemporaryDir m_folder;
    SpaceChangeStoragePaths m_paths = SpaceChangeStoragePaths::in(m_folder.path() + u"/Mirelune");
    FixedClock m_clock{SpaceChangeTestSupport::finishedAt(3600)};
};
