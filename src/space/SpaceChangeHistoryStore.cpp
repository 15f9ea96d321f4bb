/*
 * Keeps the recorded scans in memory and on disk. Loading on construction sets the condition that
 * later gates recording. A completed scan becomes a snapshot on the calling thread, m_writer
 * stores it, and finishRecord takes the result back into the members and signals. The writer's
 * tasks work from the shared m_written, which is seeded by load and then touched by those tasks
 * alone. clear raises a generation number, so results of earlier writes are ignored.
 */
#include "SpaceChangeHistoryStore.h"

#include "FutureDelivery.h"
#include "SpaceAnalysisDiagnosisEngine.h"
#include "SpaceChangeComparisonEngine.h"
#include "SpaceChangeFingerprint.h"
#include "SpaceChangeHistoryDocument.h"
#include "StandardLocations.h"

#include <QStringDecoder>

#include <algorithm>
#include <cmath>

namespace {

constexpr int saltByteCount = 32;
constexpr qsizetype saltHexLength = 64;

// Accepts the full category list in the fixed order, without negative numbers and with bytes that
// add up to the total. A missing, repeated or reordered category fails the comparison by index,
// and a sum beyond qint64 fails too.
bool snapshotMeasurementsValid(const SpaceChangeSnapshot &snapshot)
{
    const QStringList &order = SpaceChangeSemantics::categoryIDOrder();
    if (snapshot.categories.size() != order.size())
        return false;
    qint64 sum = 0;
    for (qsizetype index = 0; index < order.size(); ++index) {
        const SpaceChangeCategoryMeasurement &category = snapshot.categories.at(index);
        if (category.id != order.at(index) || category.bytes < 0 || category.entryCount < 0 ||
            __builtin_add_overflow(sum, category.bytes, &sum))
            return false;
    }
    return sum == snapshot.totalBytes;
}

} // namespace

SpaceChangeHistoryStore::SpaceChangeHistoryStore(std::shared_ptr<const SpaceChangeFileAccessing> fileAccess,
                                                 std::shared_ptr<const SpaceChangeRandomSource> randomSource,
                                                 SpaceChangeStoragePaths paths, Clock clock, QObject *parent)
    : QObject(parent), m_fileAccess(std::move(fileAccess)), m_randomSource(std::move(randomSource)),
      m_paths(std::move(paths)), m_clock(std::move(clock))
{
    // load sets the members directly instead of through publish, as no receiver can be connected
    // during construction.
    load();
}

SpaceChangeHistoryStore::~SpaceChangeHistoryStore() = default;

QString SpaceChangeHistoryStore::shownFolder() const
{
    return StandardLocations::live().shownPath(m_paths.folder());
}

// A missing, unreadable, badly encoded or malformed file all give nothing; load decides what an
// absent salt means.
std::optional<QString> SpaceChangeHistoryStore::readSalt() const
{
    if (!m_fileAccess->fileExists(m_paths.saltFilePath))
        return std::nullopt;
    const std::expected<QByteArray, SystemError> bytes = m_fileAccess->readData(m_paths.saltFilePath);
    if (!bytes)
        return std::nullopt;
    // Stateless makes a sequence cut off at the end an error, instead of holding it back for a
    // further chunk.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode returns a lazy proxy; storing it as a QString runs the decoding, which must happen
    // before hasError is asked.
    const QString text = decoder.decode(*bytes);
    if (decoder.hasError())
        return std::nullopt;
    // writeRecord ends the file with a newline, which has to go before the length test.
    const QString salt = text.trimmed();
    if (!isValidHex(salt, saltHexLength))
        return std::nullopt;
    return salt;
}

// Assigns the snapshots last, once the file, its version, its contents and the salt have passed,
// so a refused file leaves an empty list and a condition that blocks recording.
void SpaceChangeHistoryStore::load()
{
    const std::optional<QString> salt = readSalt();
    // No history file is a fresh start, not damage. A salt already on disk is kept, and
    // saltPersisted spares writing it again.
    if (!m_fileAccess->fileExists(m_paths.historyFilePath)) {
        m_saltHex = salt;
        m_written->saltPersisted = salt.has_value();
        return;
    }
    const std::expected<QByteArray, SystemError> bytes = m_fileAccess->readData(m_paths.historyFilePath);
    if (!bytes) {
        m_condition = SpaceChangeStoreCondition::corrupt;
        return;
    }
    const auto decoded = SpaceChangeHistoryDocument::decoded(*bytes);
    if (!decoded) {
        m_condition = decoded.error() == SpaceChangeHistoryDocument::ReadFailure::otherVersion
                          ? SpaceChangeStoreCondition::migrationFailed
                          : SpaceChangeStoreCondition::corrupt;
        return;
    }
    if (!areLoadedSnapshotsValid(*decoded)) {
        m_condition = SpaceChangeStoreCondition::corrupt;
        return;
    }
    // Stored fingerprints match only under the salt they were made with, so records without it
    // cannot be compared. An empty history needs none.
    if (!decoded->isEmpty() && !salt) {
        m_condition = SpaceChangeStoreCondition::saltMissing;
        return;
    }
    m_snapshots = *decoded;
    m_saltHex = salt;
    m_written->snapshots = *decoded;
    m_written->saltPersisted = salt.has_value();
}

// Comparing first keeps signals to real changes. snapshotsChanged goes out before the condition is
// assigned, so a directly connected receiver still reads the old condition.
void SpaceChangeHistoryStore::publish(const QList<SpaceChangeSnapshot> &snapshots,
                                      SpaceChangeStoreCondition condition)
{
    if (m_snapshots != snapshots) {
        m_snapshots = snapshots;
        emit snapshotsChanged();
    }
    if (m_condition != condition) {
        m_condition = condition;
        emit conditionChanged();
    }
}

void SpaceChangeHistoryStore::setLastFailedStamp(std::optional<QString> stamp)
{
    if (m_lastFailedStamp != stamp) {
        m_lastFailedStamp = std::move(stamp);
        emit lastFailedStampChanged();
    }
}

// Prefers the stored salt, then the one whose write failed, then one reserved for writes under
// way. Scans that finish before the first write has ended thus share a salt and stay comparable.
// If the random source gives none, the scan is not recorded.
std::optional<QString> SpaceChangeHistoryStore::recordingSalt()
{
    if (m_saltHex)
        return m_saltHex;
    if (m_pendingSaltHex)
        return m_pendingSaltHex;
    if (!m_reservedSaltHex)
        m_reservedSaltHex = m_randomSource->randomSaltHex(saltByteCount);
    return m_reservedSaltHex;
}

// Checks and stamps the scan on the calling thread and leaves the file work to the writer. A scan
// that fails a check is dropped without a failed stamp, so evaluate does not report a write
// failure for it.
void SpaceChangeHistoryStore::handleScanCompleted(const SpaceAnalysisScanOutcome &outcome,
                                                  const SpaceAnalysisDiagnosisReport *report,
                                                  bool recordingEnabled)
{
    if (m_condition != SpaceChangeStoreCondition::ready || !recordingEnabled || outcome.summary().cancelled)
        return;
    // Declared outside the block because report points into it until the snapshot is built.
    std::optional<SpaceAnalysisDiagnosisReport> made;
    if (!report) {
        made = SpaceAnalysisDiagnosisEngine::diagnose(&outcome);
        report = &*made;
    }
    // Tested before recordingSalt, so a scan that cannot be recorded does not reserve a salt.
    const SpaceAnalysisDiagnosisState::Kind state = report->state.kind;
    if (state != SpaceAnalysisDiagnosisState::emptyResult && state != SpaceAnalysisDiagnosisState::partial &&
        state != SpaceAnalysisDiagnosisState::complete)
        return;
    const QStringList roots = scopeRoots(outcome);
    if (roots.isEmpty())
        return;
    const std::optional<QString> salt = recordingSalt();
    if (!salt)
        return;
    const std::optional<QString> fingerprint = SpaceChangeFingerprint::compute(roots, *salt);
    if (!fingerprint)
        return;
    const std::optional<SpaceChangeSnapshot> snapshot =
        SpaceChangeComparisonEngine::buildSnapshot(outcome, *report, *fingerprint);
    if (!snapshot)
        return;
    const QString stamp = snapshot->recordStamp();
    // Skips a scan that is already stored and the one attempted last, be it still under way or
    // failed, so a repeated call queues no second write.
    if (stamp == m_lastAttemptedStamp ||
        std::any_of(m_snapshots.cbegin(), m_snapshots.cend(),
                    [&stamp](const SpaceChangeSnapshot &stored) { return stored.recordStamp() == stamp; }))
        return;
    m_lastAttemptedStamp = stamp;

    // Taken now and compared in finishRecord: a clear in between changes m_generation, and the
    // result is then ignored.
    const quint64 generation = m_generation;
    const QDateTime now = m_clock();
    // The task holds copies and shared pointers instead of this, so the writing itself does not
    // touch the store's members.
    deliverWhenFinished(
        m_writer.run([fileAccess = m_fileAccess, paths = m_paths, state = m_written, snapshot = *snapshot,
                      salt = *salt, now] { return writeRecord(*fileAccess, paths, *state, snapshot, salt, now); }),
        this, [this, generation, stamp, salt = *salt](const RecordOutcome &outcome) {
            finishRecord(outcome, generation, stamp, salt);
        });
}

// Runs on the writer. The state changes after both files are stored, so a failure leaves it as it
// was and the next attempt starts from the list last written.
SpaceChangeHistoryStore::RecordOutcome SpaceChangeHistoryStore::writeRecord(
    const SpaceChangeFileAccessing &fileAccess, const SpaceChangeStoragePaths &paths, WrittenState &state,
    const SpaceChangeSnapshot &snapshot, const QString &salt, const QDateTime &now)
{
    // In time order, after records of the same time: a clock set back between two scans must not
    // leave a list that the next start refuses.
    QList<SpaceChangeSnapshot> list = state.snapshots;
    // upper_bound finds the place after equal times: into 10, 20, 20, 30 a record of time 20 goes
    // just before 30.
    const auto position = std::upper_bound(
        list.begin(), list.end(), snapshot.createdAtEpochSeconds,
        [](double time, const SpaceChangeSnapshot &stored) { return time < stored.createdAtEpochSeconds; });
    list.insert(position, snapshot);
    list = applyRetention(std::move(list), now);

    if (!fileAccess.createDirectoryIfNeeded(paths.folder()))
        return {};
    // The salt goes with every write until one has stored both files.
    if (!state.saltPersisted && !fileAccess.writeAtomically((salt + u'\n').toUtf8(), paths.saltFilePath))
        return {};
    // The history follows the salt, so a stop between the two leaves a salt without records, which
    // load accepts, and not records without a salt, which it reports as saltMissing.
    const std::expected<QByteArray, QString> bytes = encodedDocument(list);
    if (!bytes || !fileAccess.writeAtomically(*bytes, paths.historyFilePath))
        return {};
    state.saltPersisted = true;
    state.snapshots = list;
    return {true, std::move(list)};
}

// A failure keeps the salt as pending for the next attempt and marks the stamp, from which
// evaluate derives recordWriteFailed. A success makes the salt the store's own, drops both marks
// and publishes the new list.
void SpaceChangeHistoryStore::finishRecord(const RecordOutcome &outcome, quint64 generation,
                                           const QString &stamp, const QString &salt)
{
    if (generation != m_generation)
        return;
    // From here the salt lives on as pending or stored, so its reservation ends.
    if (m_reservedSaltHex == salt)
        m_reservedSaltHex.reset();
    if (!outcome.written) {
        m_pendingSaltHex = salt;
        setLastFailedStamp(stamp);
        return;
    }
    m_saltHex = salt;
    m_pendingSaltHex.reset();
    setLastFailedStamp(std::nullopt);
    publish(outcome.snapshots, SpaceChangeStoreCondition::ready);
}

// Sends an empty history through the same writer as the records and blocks the caller until it is
// done. The members are reset after success; on failure the list and the condition stay as they
// were. This is also the way back to ready from a damaged store.
SpaceChangeHistoryStore::ClearResult SpaceChangeHistoryStore::clear()
{
    const std::expected<QByteArray, QString> bytes = encodedDocument({});
    if (!bytes)
        return ClearResult::failed;
    QFuture<bool> cleared =
        m_writer.run([fileAccess = m_fileAccess, paths = m_paths, state = m_written, bytes = *bytes] {
            if (!fileAccess->createDirectoryIfNeeded(paths.folder()) ||
                !fileAccess->writeAtomically(bytes, paths.historyFilePath))
                return false;
            state->snapshots.clear();
            return true;
        });
    cleared.waitForFinished();
    if (!cleared.result())
        return ClearResult::failed;
    // Results still on their way carry the old number and are dropped. m_reservedSaltHex stays,
    // because a dropped write may already have stored that salt and the next record must use the
    // same one.
    ++m_generation;
    // Forgetting the last attempt lets the same scan be recorded again after clearing.
    m_lastAttemptedStamp.reset();
    m_pendingSaltHex.reset();
    setLastFailedStamp(std::nullopt);
    publish({}, SpaceChangeStoreCondition::ready);
    return ClearResult::cleared;
}

bool SpaceChangeHistoryStore::isValidHex(QStringView text, qsizetype length)
{
    return text.size() == length && std::all_of(text.begin(), text.end(), [](QChar c) {
               return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
           });
}

// One bad snapshot refuses the whole list, and load then reports corrupt. Equal times pass,
// backward ones do not: 10, 20, 20 is accepted, 10, 20, 15 is refused.
bool SpaceChangeHistoryStore::areLoadedSnapshotsValid(const QList<SpaceChangeSnapshot> &snapshots)
{
    double previous = 0;
    for (const SpaceChangeSnapshot &snapshot : snapshots) {
        const double time = snapshot.createdAtEpochSeconds;
        // NaN compares false with any number and would slip past the two comparisons, hence
        // isfinite.
        if (!std::isfinite(time) || time < 0 || time < previous)
            return false;
        previous = time;
        if (!isValidHex(snapshot.scopeFingerprint, saltHexLength) || snapshot.ruleVersion.isEmpty() ||
            snapshot.capacitySemanticsVersion.isEmpty() || snapshot.totalBytes < 0 ||
            snapshot.unreadableDirectoryCount < 0 || !snapshotMeasurementsValid(snapshot))
            return false;
    }
    return true;
}

QStringList SpaceChangeHistoryStore::scopeRoots(const SpaceAnalysisScanOutcome &outcome)
{
    return SpaceChangeComparisonEngine::scopeRoots(outcome);
}

// Applies the age limit first and the count limit to what is left. The list must be in ascending
// time order, since the surplus is cut from the front as the oldest.
QList<SpaceChangeSnapshot> SpaceChangeHistoryStore::applyRetention(QList<SpaceChangeSnapshot> snapshots,
                                                                   const QDateTime &now)
{
    const double nowSeconds = double(now.toMSecsSinceEpoch()) / 1000.0;
    snapshots.removeIf([nowSeconds](const SpaceChangeSnapshot &snapshot) {
        // A snapshot exactly at the limit stays, as does one dated after now, whose age is
        // negative.
        return nowSeconds - snapshot.createdAtEpochSeconds > double(retentionSeconds);
    });
    if (snapshots.size() > maximumSnapshotCount)
        snapshots.remove(0, snapshots.size() - maximumSnapshotCount);
    return snapshots;
}

std::expected<QByteArray, QString>
SpaceChangeHistoryStore::encodedDocument(const QList<SpaceChangeSnapshot> &snapshots)
{
    return SpaceChangeHistoryDocument::encoded(snapshots);
}
