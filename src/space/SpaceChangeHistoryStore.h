#pragma once

#include "Clock.h"
#include "SerialExecutor.h"
#include "SpaceAnalysisDiagnosisReport.h"
#include "SpaceAnalysisScanOutcome.h"
#include "SpaceChangeFileAccessing.h"
#include "SpaceChangeRandomSource.h"
#include "SpaceChangeSnapshot.h"
#include "SpaceChangeStoragePaths.h"
#include "SpaceChangeStoreCondition.h"

#include <QObject>

#include <expected>
#include <memory>
#include <optional>

// The space-change history: one anonymous snapshot per finished space-analysis scan, kept in
// "space-change-history.json" beside the salt of the scope fingerprints in "space-change-salt.txt".
// Reads both files while it is built; records a scan that the change card hands it, keeping at most
// 30 records of at most 90 days; empties the history when the settings page asks. A file it cannot
// read or validate, or one of another format version, freezes recording and stays untouched until the
// user clears the history.
//
// Every write runs on the store's own serial writer and builds its list from the last written one
// when it runs, so two recordings never lose each other's snapshot, the salt made for the first is
// the one every queued recording uses, and a clear queued behind a recording is the last word.
// Owned by the application; lives on the UI thread.
class SpaceChangeHistoryStore : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int snapshotCount READ snapshotCount NOTIFY snapshotsChanged)
    Q_PROPERTY(bool ready READ isReady NOTIFY conditionChanged)
    // The folder of the history file as the interface shows paths.
    Q_PROPERTY(QString shownFolder READ shownFolder CONSTANT)

public:
    enum class ClearResult
    {
        cleared,
        failed
    };

    static constexpr int maximumSnapshotCount = 30;
    static constexpr qint64 retentionSeconds = 7'776'000;

    SpaceChangeHistoryStore(std::shared_ptr<const SpaceChangeFileAccessing> fileAccess,
                            std::shared_ptr<const SpaceChangeRandomSource> randomSource,
                            SpaceChangeStoragePaths paths, Clock clock = systemClock(),
                            QObject *parent = nullptr);
    ~SpaceChangeHistoryStore() override;

    const QList<SpaceChangeSnapshot> &snapshots() const { return m_snapshots; }
    int snapshotCount() const { return int(m_snapshots.size()); }
    SpaceChangeStoreCondition condition() const { return m_condition; }
    bool isReady() const { return m_condition == SpaceChangeStoreCondition::ready; }
    QString shownFolder() const;
    const std::optional<QString> &lastFailedStamp() const { return m_lastFailedStamp; }
    // The salt known to be on disk.
    const std::optional<QString> &saltHex() const { return m_saltHex; }
    // The salt of a recording whose write failed, used again by the next one.
    const std::optional<QString> &pendingSaltHex() const { return m_pendingSaltHex; }

    // Records the scan when recording is on, the history is ready, the scan finished and its
    // diagnosis (made here when `report` is null) holds categories; at most once per scan. The write
    // completes later, on the writer.
    void handleScanCompleted(const SpaceAnalysisScanOutcome &outcome,
                             const SpaceAnalysisDiagnosisReport *report, bool recordingEnabled);
    // Replaces the history with an empty one, after every write queued before it; keeps the salt.
    ClearResult clear();

    static bool isValidHex(QStringView text, qsizetype length);
    // Times finite, not negative and never decreasing; fingerprints of 64 lowercase hex digits; both
    // tags non-empty; counts not negative; the seven categories in the fixed order adding up, without
    // overflow, to the total.
    static bool areLoadedSnapshotsValid(const QList<SpaceChangeSnapshot> &snapshots);
    static QStringList scopeRoots(const SpaceAnalysisScanOutcome &outcome);
    // Those at most 90 days old at `now` (future ones too), then the newest 30.
    static QList<SpaceChangeSnapshot> applyRetention(QList<SpaceChangeSnapshot> snapshots,
                                                     const QDateTime &now);
    static std::expected<QByteArray, QString> encodedDocument(const QList<SpaceChangeSnapshot> &snapshots);

signals:
    void snapshotsChanged();
    void conditionChanged();
    void lastFailedStampChanged();

private:
    // What is on disk as far as the writer knows; touched only by writer jobs once loading is done.
    struct WrittenState
    {
        QList<SpaceChangeSnapshot> snapshots;
        bool saltPersisted = false;
    };
    struct RecordOutcome
    {
        bool written = false;
        QList<SpaceChangeSnapshot> snapshots;
    };

    void load();
    std::optional<QString> readSalt() const;
    void publish(const QList<SpaceChangeSnapshot> &snapshots, SpaceChangeStoreCondition condition);
    void setLastFailedStamp(std::optional<QString> stamp);
    std::optional<QString> recordingSalt();
    void finishRecord(const RecordOutcome &outcome, quint64 generation, const QString &stamp,
                      const QString &salt);
    static RecordOutcome writeRecord(const SpaceChangeFileAccessing &fileAccess,
                                     const SpaceChangeStoragePaths &paths, WrittenState &state,
                                     const SpaceChangeSnapshot &snapshot, const QString &salt,
                                     const QDateTime &now);

    std::shared_ptr<const SpaceChangeFileAccessing> m_fileAccess;
    std::shared_ptr<const SpaceChangeRandomSource> m_randomSource;
    SpaceChangeStoragePaths m_paths;
    Clock m_clock;

    QList<SpaceChangeSnapshot> m_snapshots;
    SpaceChangeStoreCondition m_condition = SpaceChangeStoreCondition::ready;
    std::optional<QString> m_lastFailedStamp;
    std::optional<QString> m_saltHex;
    std::optional<QString> m_pendingSaltHex;
    // A new salt handed to a recording still queued; the recordings behind it use it too.
    std::optional<QString> m_reservedSaltHex;
    std::optional<QString> m_lastAttemptedStamp;
    // Raised by every clear, so a write queued before it never publishes over it.
    quint64 m_generation = 0;

    std::shared_ptr<WrittenState> m_written = std::make_shared<WrittenState>();
    // Last, so that it is destroyed first: its destructor waits for the queued writes.
    SerialExecutor m_writer{QStringLiteral("SpaceChangeHistoryWriter")};
};
