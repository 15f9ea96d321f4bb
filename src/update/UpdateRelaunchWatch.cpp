/*
 * Supervises a freshly started copy from a separate process and puts the old bundle back when that
 * copy does not get ready. The old build turns a request into an argument list and spawns the
 * watch, which parses the same list, polls until the update is settled, the copy is gone or the
 * deadline has passed, and then either leaves or undoes the install and starts the old build.
 * Another process can find a running watch by scanning /proc for the same executable and
 * arguments. The restored notice is the one piece of state shared within a process.
 */
#include "UpdateRelaunchWatch.h"

#include "DirectoryEntryReader.h"
#include "ProcessDirectory.h"
#include "StandardLocations.h"
#include "UniqueFileDescriptor.h"
#include "UpdateFlowModel.h"
#include "UpdateInstaller.h"
#include "UpdateLogging.h"
#include "UpdateRelaunchGate.h"
#include "UpdateRelaunchProtocol.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace UpdateRelaunchWatch {

namespace {

std::atomic<bool> restoredNotice{false};

// Index 0 is the program path and index 1 the switch, so the fields start at 2, in the order in
// which arguments() writes them. One unreadable field rejects the whole request.
std::optional<Request> parsedRequest(const std::vector<std::string> &arguments)
{
    if (!isWatchRun(arguments))
        return std::nullopt;
    Request request;
    request.installedBundle = QString::fromStdString(arguments[2]);
    request.backupBundle = QString::fromStdString(arguments[3]);
    bool buildRead = false;
    bool pidRead = false;
    bool deadlineRead = false;
    request.targetBuild = QString::fromStdString(arguments[4]).toLongLong(&buildRead);
    request.childPID = pid_t(QString::fromStdString(arguments[5]).toInt(&pidRead));
    request.deadline = QString::fromStdString(arguments[6]).toDouble(&deadlineRead);
    // The backup lies beside the installed bundle under the backup name.
    const QFileInfo installed(request.installedBundle);
    const QFileInfo backup(request.backupBundle);
    // Ids below 2 must not get through: kill() takes 0 and negative numbers as process groups or
    // as every process it may signal, and 1 is the init process.
    if (!buildRead || !pidRead || !deadlineRead || request.childPID < 2 || request.deadline <= 0 ||
        !installed.isAbsolute() || backup.path() != installed.path() ||
        !backup.fileName().startsWith(UpdateInstaller::backupPrefix))
        return std::nullopt;
    return request;
}

// The new copy still runs from the installed bundle (a zombie has no executable any more).
bool watchedCopyLives(const Request &request)
{
    // Signal 0 only tests whether the id exists. Only ESRCH proves that it does not; any other
    // error leaves the decision to the executable check below.
    if (::kill(request.childPID, 0) != 0 && errno == ESRCH)
        return false;
    const std::optional<QString> executable = UpdateRelaunchGate::processExecutable(request.childPID);
    const QString bundle = UpdateRelaunchProtocol::resolvedPath(request.installedBundle);
    // The slash keeps a neighbour out: for "/opt/A.app" the path "/opt/A.app2/x" does not match.
    // Comparing the path also covers an id that another program has taken over.
    return executable && executable->startsWith(bundle + u'/');
}

// The update is settled without the watch: marked ready, or its journal gone.
bool watchedUpdateSettled(const Request &request)
{
    struct stat status
    {
    };
    // Any failure of lstat counts as a missing journal, so the watch then leaves the update alone.
    return UpdateInstaller::isMarkedReady(request.backupBundle) ||
           ::lstat(QFile::encodeName(request.backupBundle + u".journal").constData(), &status) != 0;
}

// Fractions of a millisecond are cut off: 0.1 becomes 100 ms, while anything below 0.001 does not
// sleep at all.
void watchPause(double seconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(qint64(seconds * 1000)));
}

// Asks the new copy to end, then ends it.
void endWatchedCopy(const Request &request, const Timing &timing)
{
    ::kill(request.childPID, SIGTERM);
    // Adds up the pauses instead of reading the clock: with the default timing about 30 polls of
    // 0.1 s make up the 3 s of grace.
    for (double waited = 0; waited < timing.terminationGrace && watchedCopyLives(request);
         waited += timing.pollInterval)
        watchPause(timing.pollInterval);
    // Looked up again right before the kill, so that an id now used by another program is not hit.
    if (watchedCopyLives(request))
        ::kill(request.childPID, SIGKILL);
    // Waits up to 50 more polls, 5 s by default, for the kill to take effect, then returns in
    // either case.
    for (int attempt = 0; attempt < 50 && watchedCopyLives(request); ++attempt)
        watchPause(timing.pollInterval);
}

// Returns the new process id, or -1 on failure. The child gets a session of its own, so it does
// not end with the caller's terminal or process group.
pid_t spawnDetached(const QString &executable, const std::vector<std::string> &arguments)
{
    std::vector<std::string> storage{QFile::encodeName(executable).toStdString()};
    storage.insert(storage.end(), arguments.begin(), arguments.end());
    // argv points into the strings of storage, so storage must be complete before this loop and
    // stay unchanged until the spawn.
    std::vector<char *> argv;
    for (std::string &argument : storage)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    if (::posix_spawn_file_actions_init(&actions) != 0)
        return -1;
    // From here on each exit has to destroy what was initialised, which is why this early return
    // releases the file actions.
    if (::posix_spawnattr_init(&attributes) != 0) {
        ::posix_spawn_file_actions_destroy(&actions);
        return -1;
    }
    pid_t pid = -1;
    if (::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0) != 0 ||
        ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0) != 0 ||
        ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID) != 0 ||
        ::posix_spawn(&pid, storage.front().c_str(), &actions, &attributes, argv.data(), environ) != 0)
        pid = -1;
    ::posix_spawnattr_destroy(&attributes);
    ::posix_spawn_file_actions_destroy(&actions);
    return pid;
}

QString executableIn(const QString &bundlePath)
{
    const QString executable = ApplicationBundle::atPath(bundlePath).executablePath();
    // Used when the bundle names no executable, so that a restored build can still be tried.
    return executable.isEmpty() ? bundlePath + u"/Contents/MacOS/Mirelune" : executable;
}

void startOldBuildLive(const QString &installedBundle)
{
    if (spawnDetached(executableIn(installedBundle), {restoredSwitch}) < 0)
        qCWarning(lcUpdate, "The restored build could not be started: %s", std::strerror(errno));
}

} // namespace

// The order is fixed by parsedRequest(), which reads by position. A field added here also changes
// the size that isWatchRun() expects.
std::vector<std::string> arguments(const Request &request)
{
    return {watchSwitch,
            QFile::encodeName(request.installedBundle).toStdString(),
            QFile::encodeName(request.backupBundle).toStdString(),
            std::to_string(request.targetBuild),
            std::to_string(request.childPID),
            std::to_string(request.deadline)};
}

bool isWatchRun(const std::vector<std::string> &arguments)
{
    // Seven entries: the program path, the switch and five fields. A list with one more or one
    // fewer is not a watch.
    return arguments.size() == 7 && arguments[1] == watchSwitch;
}

int run(const std::vector<std::string> &arguments, const Timing &timing,
        const std::function<void(const QString &installedBundle)> &startOldBuild)
{
    const std::optional<Request> request = parsedRequest(arguments);
    // Refused before anything is polled, signalled or moved.
    if (!request)
        return UpdateRelaunchProtocol::refusedExitStatus;
    const double started = UpdateRelaunchProtocol::uptime();
    // Holds for the case where the loop ends because the copy is gone; only the deadline branch
    // replaces it.
    QString reason = QStringLiteral("new-copy-exited-before-ready");
    // Settled is tested before liveness and deadline, so a mark that is already there wins over
    // both.
    while (!watchedUpdateSettled(*request)) {
        if (!watchedCopyLives(*request))
            break;
        if (UpdateRelaunchProtocol::uptime() - started >= request->deadline) {
            reason = QStringLiteral("ready-deadline-passed");
            endWatchedCopy(*request, timing);
            break;
        }
        watchPause(timing.pollInterval);
    }
    // The mark may have come just before the new copy ended.
    if (watchedUpdateSettled(*request))
        return 0;

    const UpdateRollbackLog log = UpdateFlowModel::rollbackLog(StandardLocations::live());
    // Stays at its defaults when no journaled backup has this path. Channel and version only
    // describe the update in the log line for a failed restore.
    UpdateBackupJournal journal;
    for (const UpdateInstaller::JournaledBackup &item :
         UpdateInstaller::journaledBackups(request->installedBundle)) {
        if (item.backupPath == request->backupBundle)
            journal = item.journal;
    }
    const UpdateChannel channel =
        fromStoredForm<UpdateChannel>(journal.channel).value_or(UpdateChannel::internal);
    // Taken before the undo, so a failure is logged with the time at which the restore began.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The old build started below tells it; so does any later start if this one ends first.
    const UpdateInstaller::UndoOutcome undone = UpdateInstaller::undoInstall(
        request->installedBundle, request->targetBuild,
        UpdateInstaller::UndoReport{QStringLiteral("relaunch-watch-restored"), reason});
    // Marked ready while the undo waited for the bundle folder: the update stays.
    if (!undone.restored && !undone.error)
        return 0;
    // The old build is not started after a failed undo. The log line names the backup folder,
    // which someone needs to restore by hand, and the exit status is 1.
    if (!undone.restored) {
        const QString kept =
            QStringLiteral("%1；恢复失败：%2 保留待手动恢复")
                .arg(undone.error
                         ? undone.error->loggedTo(lcUpdate(), "Restoring the old bundle failed").description
                         : reason,
                     QFileInfo(request->backupBundle).fileName());
        log.record(channel, journal.targetVersion, request->targetBuild,
                   QStringLiteral("relaunch-watch-restore-failed"), kept, now);
        return 1;
    }
    (startOldBuild ? startOldBuild : startOldBuildLive)(request->installedBundle);
    return 0;
}

bool isWatching(const QString &installedBundle, const QString &backupBundle, const QString &executableName)
{
    if (executableName.isEmpty() || executableName.contains(u'/'))
        return false;
    // The watch runs the backup's executable; once it has exchanged the bundles back, the same file
    // lies in the installed bundle.
    const QString inside = u"/Contents/MacOS/" + executableName;
    // Both paths are prepared up front as raw bytes, the form in which the process entries are
    // compared.
    const QByteArray ours[] = {QFile::encodeName(UpdateRelaunchProtocol::resolvedPath(installedBundle) + inside),
                               QFile::encodeName(UpdateRelaunchProtocol::resolvedPath(backupBundle) + inside)};
    const UniqueFileDescriptor proc(::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!proc.isValid())
        return false;
    DirectoryEntryReader reader(proc.get());
    while (const auto name = reader.next()) {
        bool numeric = false;
        const pid_t pid = pid_t(name->view().toLongLong(&numeric));
        // /proc also lists names such as "self" that are not process ids.
        if (pid <= 0 || !numeric)
            continue;
        // Everything about it read through one handle of its /proc folder: a process that ends
        // meanwhile, its id taken by another, reads as nothing.
        const std::optional<ProcessDirectory> process = ProcessDirectory::open(pid);
        if (!process)
            continue;
        const std::optional<QByteArray> executable = process->executable();
        // Executable and user are checked before the arguments, because any process can be given a
        // matching argument list.
        if (!executable || (*executable != ours[0] && *executable != ours[1]) || !process->runsAsThisUser())
            continue;
        // A watch's whole argument list, over this backup.
        const std::optional<QList<QByteArray>> words = process->arguments();
        if (!words)
            continue;
        std::vector<std::string> arguments;
        for (const QByteArray &word : *words)
            arguments.push_back(word.toStdString());
        // A byte comparison with what arguments() wrote: the same folder spelled differently does
        // not match.
        if (isWatchRun(arguments) && arguments[3] == QFile::encodeName(backupBundle).toStdString())
            return true;
    }
    return false;
}

// True means that the process was spawned, not that the watch accepted its arguments. A slash in
// the name is refused because it could lead out of the bundle's MacOS folder.
bool start(const Request &request, const ApplicationBundle &bundle)
{
    const QString name = bundle.infoString(QStringLiteral("CFBundleExecutable"));
    if (name.isEmpty() || name.contains(u'/'))
        return false;
    return spawnDetached(request.backupBundle + u"/Contents/MacOS/" + name, arguments(request)) > 0;
}

bool isRestoredStart(const std::vector<std::string> &arguments)
{
    // Skips the program path; for an empty list the offset is 0, so the search never begins past
    // the end.
    return std::find(arguments.begin() + (arguments.empty() ? 0 : 1), arguments.end(), restoredSwitch) !=
           arguments.end();
}

void noteRestoredStart()
{
    restoredNotice = true;
}

bool takeRestoredNotice()
{
    // Reads and clears in one step, so of two concurrent callers only one gets true.
    return restoredNotice.exchange(false);
}

} // namespace UpdateRelaunchWatch
