/*
 * Stores each undo as a small JSON file beside its backup and turns it into a rollback-log line.
 * tellAtStart gathers these files next to the installed bundle and compares each record's target
 * with the installed build. For an undo that happened it keeps the notice, logs and removes, in
 * that order; tellHere replaces the notice with a rewrite of the record as shown. Because removal
 * comes last, an interrupted run leaves the file for a later start, and logOnce uses the identity
 * in the line to avoid writing it twice.
 */
#include "UpdateUndoRecord.h"

#include "ApplicationBundle.h"
#include "CanonicalJsonWriter.h"
#include "DirectoryEntryReader.h"
#include "JsonObjectReader.h"
#include "ReleaseInfo.h"
#include "StoredFileReader.h"
#include "StrictJsonParser.h"
#include "UniqueFileDescriptor.h"
#include "UpdateBundleFolderLock.h"
#include "UpdateDurableFile.h"
#include "UpdateFaultHooks.h"
#include "UpdateInstaller.h"
#include "UpdateLogging.h"
#include "UuidText.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>

namespace UpdateUndoRecord {

namespace {

constexpr qint64 recordByteLimit = 64 * 1024;
constexpr QByteArrayView recordSuffix = ".journal.undone";

// loggedReason puts the identity at the end of the line, so including the line feed makes the mark
// match only a finished line. A line cut off before its line feed is not found and is written
// again.
QByteArray identityMark(const Record &record)
{
    return " undo=" + record.id.toUtf8() + '\n';
}

// The line of an undo, synced, unless the log holds it already; announced to the fault hooks.
void logOnce(const Record &record, const UpdateRollbackLog &log, const QDateTime &date)
{
    // A record without an identity cannot be looked up, so its line is written each time it gets
    // here.
    if (!record.id.isEmpty() && log.holds(identityMark(record)))
        return;
    UpdateFaultHooks::beforeFileSystemCall("append", QFile::encodeName(log.filePath()));
    // A channel word that is not recognised falls back to internal, so the undo is still logged.
    log.recordDurably(fromStoredForm<UpdateChannel>(record.channel).value_or(UpdateChannel::internal),
                      record.targetVersion, record.targetBuild, record.category, record.loggedReason(), date);
}

} // namespace

Record Record::made(const QString &category, const QString &reason, const UpdateBackupJournal &journal)
{
    // The initialiser is positional and must follow the field order of Record; several fields are
    // strings, so a swapped pair would still compile.
    return {category, reason, journal.channel, journal.targetVersion, journal.targetBuild, UuidText::create(), false};
}

QString Record::loggedReason() const
{
    return id.isEmpty() ? reason : reason + u" undo=" + id;
}

std::optional<QByteArray> Record::encoded() const
{
    // The flag is written as 0 or 1 because decoded reads it back as an integer.
    const auto object = CanonicalJsonWriter::object({
        {QStringLiteral("category"), category},
        {QStringLiteral("channel"), channel},
        {QStringLiteral("id"), id},
        {QStringLiteral("reason"), reason},
        {QStringLiteral("shown"), qint64(shown ? 1 : 0)},
        {QStringLiteral("targetBuild"), targetBuild},
        {QStringLiteral("targetVersion"), targetVersion},
    });
    return object ? std::optional<QByteArray>(*object) : std::nullopt;
}

std::optional<Record> Record::decoded(QByteArrayView bytes)
{
    const std::expected<nlohmann::json, QString> document = StrictJsonParser::parse(bytes);
    if (!document || !document->is_object())
        return std::nullopt;
    JsonObjectReader reader(*document, {});
    Record record;
    record.category = reader.string("category");
    record.channel = reader.string("channel");
    record.reason = reader.string("reason");
    record.targetBuild = reader.integer("targetBuild");
    record.targetVersion = reader.string("targetVersion");
    // Identity and flag are optional: a record without them decodes with an empty identity and as
    // not yet shown.
    record.id = reader.optionalString("id").value_or(QString());
    record.shown = reader.optionalInteger("shown").value_or(0) != 0;
    // The reader is asked once, after all fields, whether any of them failed; a category that is
    // present but empty is refused as well.
    if (reader.failed() || record.category.isEmpty())
        return std::nullopt;
    return record;
}

QString pathFor(const QString &backupPath)
{
    return backupPath + QString::fromLatin1(recordSuffix);
}

bool isRecordName(QByteArrayView name)
{
    return name.endsWith(recordSuffix);
}

bool write(const QString &backupPath, const Record &record)
{
    const std::optional<QByteArray> bytes = record.encoded();
    return bytes && UpdateDurableFile::write(pathFor(backupPath), *bytes);
}

void remove(const QString &backupPath)
{
    UpdateInstaller::removeItem(pathFor(backupPath));
}

bool tellAtStart(const QString &currentBundle, const std::function<UpdateRollbackLog()> &log,
                 const std::function<bool()> &keepNotice, const QDateTime &date)
{
    if (QFileInfo(currentBundle).fileName().startsWith(UpdateInstaller::backupPrefix))
        return false;
    const QString parentPath = QFileInfo(currentBundle).path();
    const UniqueFileDescriptor parent(
        ::open(QFile::encodeName(parentPath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!parent.isValid())
        return false;
    const QByteArray prefix = UpdateInstaller::backupPrefix.toUtf8();
    QList<QByteArray> names;
    DirectoryEntryReader reader(parent.get());
    while (const auto name = reader.next()) {
        if (name->view().startsWith(prefix) && isRecordName(name->view()))
            names.append(name->view().toByteArray());
    }
    // A start that finds no records ends here and never touches the folder lock. The names are
    // collected in full before anything is removed, so the listing does not change while it is
    // read.
    if (names.isEmpty())
        return false;
    // An undo under way holds the folder; the start that follows it tells it.
    const UpdateBundleFolderLock lock(currentBundle, UpdateBundleFolderLock::Wait::no);
    if (!lock.isHeld())
        return false;
    const ApplicationBundle installed = ApplicationBundle::atPath(currentBundle);
    // Stays empty when the bundle is not valid or its build number gives no integer; records that
    // decode are then kept.
    const std::optional<qint64> installedBuild =
        installed.isValid() ? ReleaseInfo::current(installed).buildNumberInt() : std::nullopt;
    bool told = false;
    for (const QByteArray &name : std::as_const(names)) {
        const QString path = parentPath + u'/' + QFile::decodeName(name);
        const std::expected<QByteArray, SystemError> bytes =
            StoredFileReader::readWithoutFollowing(path, recordByteLimit);
        const std::optional<Record> record = bytes ? Record::decoded(*bytes) : std::nullopt;
        // With a record for target build 120, an installed build 119 means the undo happened: it
        // is told and removed. An installed 120 only removes it. A record that does not decode is
        // removed too, so it does not come up again at every start.
        if (!record) {
            qCWarning(lcUpdate, "The undo record %s does not read; it is removed.", qUtf8Printable(path));
        } else if (!installedBuild) {
            // Nothing readable at the installed path: whoever puts a bundle back there tells it.
            continue;
        } else if (*installedBuild != record->targetBuild) {
            // Each step may be repeated by the next start, should this one end here.
            if (!record->shown) {
                if (!keepNotice())
                    qCWarning(lcUpdate, "The notice of an undone update could not be kept for the About page.");
                // Set even if the notice could not be kept, so the caller still learns of the undo
                // during this start.
                told = true;
            }
            // Also runs for a record already marked as shown: if tellHere ended before its line
            // was written, the line is added here without a second notice.
            logOnce(*record, log(), date);
        }
        UpdateInstaller::removeItem(path);
    }
    // One sync after the loop covers all removals.
    UpdateInstaller::syncFolderOf(currentBundle);
    return told;
}

void tellHere(const QString &backupPath, const Record &record, const UpdateRollbackLog &log, const QDateTime &date)
{
    Record shown = record;
    shown.shown = true;
    // Marking comes before logging, so that a later start finishing this work does not tell the
    // user again. A failed mark is only warned about, and the line is still written.
    if (!write(backupPath, shown))
        qCWarning(lcUpdate, "The undo's record could not be marked as told.");
    logOnce(shown, log, date);
    remove(backupPath);
    UpdateInstaller::syncFolderOf(backupPath);
}

} // namespace UpdateUndoRecord
