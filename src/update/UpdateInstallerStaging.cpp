/*
 * Makes and measures the folders that updates are staged in, and reports at launch the backups
 * that earlier updates left beside the bundle. makeStagingDirectory builds a new UUID-named folder
 * below stagingRoot, and directorySize and clearStaging take a folder by its path.
 * handleResidueAtLaunch works on the bundle's parent folder instead: it sets the journaled backups
 * apart from those without a journal, logs each of the latter, and returns what is to be shown as
 * kept.
 */
#include "UpdateInstaller.h"

#include "DescriptorTreeRemoval.h"
#include "DescriptorTreeWalk.h"
#include "DirectoryEntryReader.h"
#include "SaturatingSum.h"
#include "UniqueFileDescriptor.h"
#include "UuidText.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// With O_NOFOLLOW a symbolic link at the folder's own path fails the open, so directorySize gives
// no value instead of measuring the link's target.
constexpr int stagingFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Looks the name up relative to the open parent and without following links, so a link is reported
// as itself. Whatever is neither a directory nor a link counts as "file"; "unknown" means the
// lookup failed, for instance because the entry has gone since it was listed.
QString residueKind(int parent, const QByteArray &name)
{
    struct stat status
    {
    };
    if (::fstatat(parent, name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return QStringLiteral("unknown");
    if (S_ISDIR(status.st_mode))
        return QStringLiteral("directory");
    if (S_ISLNK(status.st_mode))
        return QStringLiteral("symlink");
    return QStringLiteral("file");
}

} // namespace

namespace UpdateInstaller {

Result<QString> stagingRoot(const StandardLocations &locations)
{
    if (locations.cachesDirectory().isEmpty())
        return std::unexpected(UpdateInstallError::plain(UpdateInstallError::Kind::stagingRootUnavailable));
    return locations.mireluneCachesDirectory() + u"/Updates";
}

Result<QString> makeStagingDirectory(const StandardLocations &locations)
{
    const Result<QString> root = stagingRoot(locations);
    if (!root)
        return root;
    const QString attempt = *root + u'/' + UuidText::create();
    // Missing parents are made on the way; only the attempt folder itself must be new.
    const QByteArray path = QFile::encodeName(attempt);
    // Starting the search at index 1 skips the leading slash. For "/a/b/c" the loop makes "/a" and
    // then "/a/b"; the last component has no slash after it and is left to the mkdir below.
    for (qsizetype slash = path.indexOf('/', 1); slash > 0; slash = path.indexOf('/', slash + 1)) {
        // EEXIST also comes back when something other than a directory has the name; the next
        // mkdir beneath it then fails and reports the error.
        if (::mkdir(path.left(slash).constData(), 0777) != 0 && errno != EEXIST)
            return std::unexpected(UpdateInstallError::withText(UpdateInstallError::Kind::stagingCreateFailed,
                                                                SystemError::fromErrno(errno).description));
    }
    // Here EEXIST is a failure too, so two attempts can never share a folder.
    if (::mkdir(path.constData(), 0777) != 0)
        return std::unexpected(UpdateInstallError::withText(UpdateInstallError::Kind::stagingCreateFailed,
                                                            SystemError::fromErrno(errno).description));
    return attempt;
}

std::optional<qint64> directorySize(const QString &folder)
{
    const UniqueFileDescriptor root(::open(QFile::encodeName(folder).constData(), stagingFolderFlags));
    if (!root.isValid())
        return std::nullopt;
    qint64 total = 0;
    const auto failure =
        DescriptorTreeWalk::walk(root.get(), folder, [&total](const QString &, const struct stat &status) {
            // The sizes of directories themselves are left out: files of 100 and 20 bytes in a
            // 4096-byte folder give 120.
            if (!S_ISDIR(status.st_mode))
                total = SaturatingSum::add(total, qint64(status.st_size));
            return true;
        });
    // A walk that broke off gives no value, so a partial total is never taken for the folder's
    // size.
    if (failure)
        return std::nullopt;
    return total;
}

void clearStaging(const QString &folder)
{
    DescriptorTreeRemoval::remove(folder);
}

UpdateResidueOutcome handleResidueAtLaunch(const QString &currentBundle, const UpdateRollbackLog &rollbackLog,
                                           std::optional<UpdateChannel> channel, const QDateTime &date)
{
    const QFileInfo bundle(currentBundle);
    // Unlike the staging folder, the parent may be reached through a symbolic link. The descriptor
    // serves both the listing and the later lookups, so they all see the same directory even if
    // its path is renamed meanwhile.
    const UniqueFileDescriptor parent(
        ::open(QFile::encodeName(bundle.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!parent.isValid())
        return {};
    const QByteArray prefix = backupPrefix.toUtf8();
    // A backup with a readable journal belongs to an update the launch finishes or undoes.
    QSet<QByteArray> accounted;
    // A backup is shown as kept only when its removal failed and was recorded (a removal under way
    // has renamed it to its doomed name and records nothing), by the path of what is left, though
    // the launch's log already has it.
    QStringList unremoved;
    // Uses lstat, so a dangling link still counts as present; a lookup that fails for any reason
    // counts as absent.
    const auto exists = [](const QString &path) {
        struct stat status
        {
        };
        return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
    };
    for (const JournaledBackup &item : journaledBackups(currentBundle)) {
        // Stored as the encoded file name without its folder, the form in which the directory
        // reader hands out names below.
        accounted.insert(QFile::encodeName(QFileInfo(item.backupPath).fileName()));
        if (!exists(keptRecordPath(item.backupPath)))
            continue;
        // The doomed name is tried first and at most one path is listed for a backup; if neither
        // is there, nothing is left to show.
        if (exists(doomedPath(item.backupPath)))
            unremoved.append(doomedPath(item.backupPath));
        else if (exists(item.backupPath))
            unremoved.append(item.backupPath);
    }
    QList<QByteArray> kept;
    DirectoryEntryReader reader(parent.get());
    while (const auto name = reader.next()) {
        // A doomed tree is being removed, or its removal failed and was recorded above.
        // The journal's own files: the journal, the ready mark, the kept record, the boot count.
        if (name->view().startsWith(prefix) && !name->view().contains(".journal") &&
            !name->view().endsWith(".doomed") && !accounted.contains(name->view().toByteArray()))
            kept.append(name->view().toByteArray());
    }
    // A listing that ended in an error may have missed names, so nothing is logged and the outcome
    // is empty, the paths in unremoved included.
    if (reader.errorCode() != 0)
        return {};
    UpdateResidueOutcome outcome;
    outcome.backupNames = unremoved;
    if (kept.isEmpty())
        return outcome;

    struct stat status
    {
    };
    // Whether the bundle itself is still there changes only the log category, not which backups
    // are reported.
    const bool current = ::fstatat(parent.get(), QFile::encodeName(bundle.fileName()).constData(), &status,
                                   AT_SYMLINK_NOFOLLOW) == 0;
    const QString category =
        current ? QStringLiteral("residue-notice") : QStringLiteral("residue-notice-current-missing");
    for (const QByteArray &name : kept) {
        // The decoded text is for the log and the outcome; the lookup of the kind keeps the raw
        // bytes, which decoding might not preserve.
        const QString text = QFile::decodeName(name);
        rollbackLog.record(channel.value_or(UpdateChannel::internal), QStringLiteral("-"), 0, category,
                           QStringLiteral("%1 kind=%2（保留待人工处置，见 incident runbook 恢复步骤）")
                               .arg(text, residueKind(parent.get(), name)),
                           date);
        outcome.backupNames.append(text);
    }
    return outcome;
}

} // namespace UpdateInstaller
