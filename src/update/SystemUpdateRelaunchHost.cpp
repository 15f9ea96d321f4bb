/*
 * Takes a relaunch attempt through prepare(), launch(), ready() and commit(), in that order, with
 * willTerminate() as the last step. The steps share a Session, looked up by the ticket's token,
 * which holds the pipes, the child's pid and how far the attempt has come. commit() merely marks
 * the session; the grant is written when the application is about to quit. cancel(),
 * willTerminate() and the destructor all end a session through abandon(), which closes the pipes
 * and keeps the pid so that the child can be reaped later.
 */
#include "SystemUpdateRelaunchHost.h"

#include "PipeDescriptor.h"
#include "SmallFile.h"
#include "UniqueFileDescriptor.h"
#include "UpdateInstaller.h"
#include "UpdateLogging.h"
#include "UpdateRelaunchGate.h"
#include "UuidText.h"

#include <QCoreApplication>
#include <QCoroTimer>
#include <QDateTime>
#include <QFile>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <syslog.h>
#include <unistd.h>

extern char **environ;

// State of one attempt. launched, readyChild and armed are set in that order by launch(), ready()
// and commit(), and willTerminate() grants nothing unless the last two are set.
struct SystemUpdateRelaunchHost::Session
{
    UpdateRelaunchRequest request;
    // Pipe A: the child's standard input; the grant is written to its write end.
    UniqueFileDescriptor inputRead;
    UniqueFileDescriptor inputWrite;
    // Pipe B: the child's standard output; the ready line is read from its read end.
    UniqueFileDescriptor outputRead;
    UniqueFileDescriptor outputWrite;
    // Not resolved for symbolic links, so isLive() resolves it before comparing.
    QString executable;
    QStringList arguments;
    // Stays below 1 until a spawn succeeds; isRunning() and abandon() rely on that to leave
    // waitpid alone.
    pid_t pid = -1;
    // Once the child is reaped the system may give its pid to another process, so the pid must not
    // be waited for or probed again.
    bool reaped = false;
    // The part of the ready line received so far, kept between calls of ready().
    QByteArray buffer;
    bool launched = false;
    bool armed = false;
    std::optional<UpdateRelaunchChild> readyChild;

    void closeHandles()
    {
        inputRead.reset();
        inputWrite.reset();
        outputRead.reset();
        outputWrite.reset();
    }

    // A zombie still answers kill(pid, 0); only waitpid tells that the child has ended.
    bool isRunning()
    {
        // A pid of -1 would make waitpid reap any child of this process, including ones that
        // belong to other code.
        if (pid < 1 || reaped)
            return false;
        for (;;) {
            const pid_t result = ::waitpid(pid, nullptr, WNOHANG);
            if (result == 0)
                return true;
            if (result == -1 && errno == EINTR)
                continue;
            // Reached when the child was reaped just now and also when waitpid fails, for example
            // because there is no such child to wait for; either way there is nothing left to
            // track.
            reaped = true;
            return false;
        }
    }
};

namespace {

const char grantFailedMessage[] = "Mire Lune relaunch exit grant failed; child remains barred.";
constexpr qsizetype maximumInfoPlistBytes = 4 * 1024 * 1024;

std::optional<QString> optionalString(const QVariantMap &info, const QString &key)
{
    const QVariant value = info.value(key);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

// The name is appended to Contents/MacOS/, so it must be a single path component: "App" passes,
// while "../App", "." and an empty name are refused.
bool safeExecutableName(const QVariantMap &info)
{
    const auto name = optionalString(info, QStringLiteral("CFBundleExecutable"));
    return name && !name->isEmpty() && !name->contains(u'/') && *name != u"." && *name != u"..";
}

// Close-on-exec from the start: a copy inherited by any later child would hide the end of file.
bool makePipe(UniqueFileDescriptor &readEnd, UniqueFileDescriptor &writeEnd)
{
    int ends[2] = {-1, -1};
    if (::pipe2(ends, O_CLOEXEC) == -1)
        return false;
    readEnd.reset(ends[0]);
    writeEnd.reset(ends[1]);
    return true;
}

// The child gets pipe A's read end on 0 and pipe B's write end on 1; standard error and the
// environment are the parent's. Every other descriptor of ours is close-on-exec.
pid_t spawnChild(const QString &executable, const QStringList &arguments, int input, int output)
{
    std::vector<QByteArray> storage;
    storage.push_back(QFile::encodeName(executable));
    for (const QString &argument : arguments)
        storage.push_back(argument.toUtf8());
    // The pointers are taken only after storage is full, and storage outlives the spawn call. The
    // executable's path doubles as argv[0], and the list must end with a null pointer.
    std::vector<char *> argv;
    for (QByteArray &argument : storage)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    if (::posix_spawn_file_actions_init(&actions) != 0)
        return -1;
    // Every failure ends as -1: a failed dup2 action skips the spawn, and after a failed spawn the
    // value of pid is not to be relied on.
    pid_t pid = -1;
    if (::posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO) == 0 &&
        ::posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO) == 0 &&
        ::posix_spawn(&pid, storage.front().constData(), &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    ::posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Cancellation is looked at once, before the sleep; a token cancelled during the sleep does not
// shorten it. The interval is in seconds, so 0.25 would become 250 ms.
QCoro::Task<> relaunchPause(CancellationToken cancellation)
{
    if (cancellation.isCancelled())
        co_return;
    co_await QCoro::sleepFor(std::chrono::milliseconds(qint64(UpdateRelaunchProtocol::pollInterval * 1000)));
}

} // namespace

SystemUpdateRelaunchHost::SystemUpdateRelaunchHost(ApplicationBundle bundle, double watchDeadline,
                                                   QObject *parent)
    : QObject(parent), m_bundle(std::move(bundle)), m_watchDeadline(watchDeadline)
{
    // Without an application object there is no aboutToQuit, and so no grant would be written.
    if (QCoreApplication *application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &SystemUpdateRelaunchHost::willTerminate);
}

SystemUpdateRelaunchHost::~SystemUpdateRelaunchHost()
{
    // No grant is sent from here, even to a committed child: the pipes just close. The single
    // reaping pass does not wait for children that are still running.
    auto sessions = std::move(m_sessions);
    for (auto &entry : sessions)
        abandon(std::move(entry.second));
    reapAbandoned();
}

double SystemUpdateRelaunchHost::uptime() const
{
    return UpdateRelaunchProtocol::uptime();
}

// Checks the bundle on disk and builds the ticket, the pipes and the command line, but starts
// nothing. Unreadable data gives evidenceIO, while a readable bundle that does not fit gives
// unsupportedTarget.
std::expected<UpdateRelaunchRequest, UpdateRelaunchFailure> SystemUpdateRelaunchHost::prepare(qint64 build)
{
    reapAbandoned();
    // One attempt at a time. A session stays in the map even when its launch fails, so the caller
    // has to cancel() it before preparing another.
    if (!m_sessions.empty())
        return std::unexpected(UpdateRelaunchFailure::busy);
    if (!m_bundle.isValid())
        return std::unexpected(UpdateRelaunchFailure::evidenceIO);
    // The bundle on disk now is the one the installer put in place, not the one this process runs.
    const auto bytes = SmallFile::readOrError(m_bundle.infoPlistPath(), maximumInfoPlistBytes);
    if (!bytes)
        return std::unexpected(UpdateRelaunchFailure::evidenceIO);
    const auto plist = readPropertyList(*bytes, maximumInfoPlistBytes);
    if (!plist)
        return std::unexpected(UpdateRelaunchFailure::evidenceIO);
    if (plist->typeId() != QMetaType::QVariantMap)
        return std::unexpected(UpdateRelaunchFailure::unsupportedTarget);
    const QVariantMap info = plist->toMap();
    const QString identifierKey = QStringLiteral("CFBundleIdentifier");
    if (!UpdateRelaunchProtocol::declaresBuild(info, build) ||
        !UpdateRelaunchProtocol::declaresProtocol(info) ||
        optionalString(info, identifierKey) != optionalString(m_bundle.info(), identifierKey) ||
        !safeExecutableName(info))
        return std::unexpected(UpdateRelaunchFailure::unsupportedTarget);

    UpdateRelaunchTicket ticket;
    ticket.token = UuidText::create();
    ticket.parentPID = qint32(::getpid());
    ticket.bundlePath = UpdateRelaunchProtocol::resolvedPath(m_bundle.bundlePath());
    ticket.build = build;
    ticket.createdAt = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;

    auto session = std::make_unique<Session>();
    session->request = UpdateRelaunchRequest{ticket};
    using namespace PipeDescriptor;
    // Only the parent's ends become non-blocking, so neither polling for the ready line nor
    // writing the grant can stall the UI thread. The child's ends keep blocking mode, which lets
    // it wait on its input.
    if (!makePipe(session->inputRead, session->inputWrite) ||
        !makePipe(session->outputRead, session->outputWrite) || !isPipe(session->inputWrite.get()) ||
        !addNonBlocking(session->inputWrite.get()) || !suppressSigpipe(session->inputWrite.get()) ||
        !isPipe(session->outputRead.get()) || !addNonBlocking(session->outputRead.get())) {
        session->closeHandles();
        return std::unexpected(UpdateRelaunchFailure::evidenceIO);
    }
    // Built from the bundle as given; the ticket holds the resolved path the child will report.
    session->executable = m_bundle.bundlePath() + u"/Contents/MacOS/" +
                          info.value(QStringLiteral("CFBundleExecutable")).toString();
    session->arguments = UpdateRelaunchProtocol::arguments(ticket);
    m_sessions.emplace(ticket.token, std::move(session));
    return UpdateRelaunchRequest{ticket};
}

// The completion runs before this method returns, on success and on failure.
void SystemUpdateRelaunchHost::launch(const UpdateRelaunchRequest &request, LaunchCompletion completion)
{
    const auto found = m_sessions.find(request.ticket.token);
    if (found == m_sessions.end() || found->second->launched) {
        completion(std::unexpected(UpdateRelaunchFailure::launchFailed));
        return;
    }
    Session &session = *found->second;
    // Set before the spawn, so a token gets one try: a second call fails even if the first one
    // started no child.
    session.launched = true;
    session.pid =
        spawnChild(session.executable, session.arguments, session.inputRead.get(), session.outputWrite.get());
    // Our copies of the child's ends would hide the end of file on either side.
    session.inputRead.reset();
    session.outputWrite.reset();
    if (session.pid < 1) {
        completion(std::unexpected(UpdateRelaunchFailure::launchFailed));
        return;
    }
    // The pid is copied out before the call and the session is not touched afterwards, so the
    // completion may cancel the attempt, which destroys the session.
    completion(qint32(session.pid));
}

// Meant to be polled. An empty optional means the line is not complete yet, an error means the
// attempt cannot go on, and a child means it has reported itself.
std::expected<std::optional<UpdateRelaunchChild>, UpdateRelaunchFailure>
SystemUpdateRelaunchHost::ready(const UpdateRelaunchRequest &request)
{
    const auto found = m_sessions.find(request.ticket.token);
    if (found == m_sessions.end())
        return std::unexpected(UpdateRelaunchFailure::invalidChild);
    Session &session = *found->second;
    // Once accepted, the child is returned from the session and the pipe is not read again.
    if (session.readyChild)
        return session.readyChild;
    const auto bytes = UpdateRelaunchGate::receive(session.outputRead.get());
    if (!bytes)
        return std::unexpected(bytes.error());
    if (!*bytes)
        return std::nullopt;
    session.buffer += **bytes;
    if (session.buffer.size() > UpdateRelaunchProtocol::maximumLineBytes)
        return std::unexpected(UpdateRelaunchFailure::invalidChild);
    // The line may come in pieces: 40 bytes without a line feed give nothing yet, and 25 more
    // ending in one give 64 bytes to parse, as the line feed is cut off.
    if (!session.buffer.endsWith('\n'))
        return std::nullopt;
    const auto child = UpdateRelaunchChild::fromJson(QByteArrayView(session.buffer).chopped(1));
    if (!child)
        return std::unexpected(child.error());
    // The reported pid must be that of the process started here, since isLive() and
    // willTerminate() compare against it later.
    if (child->pid != session.pid)
        return std::unexpected(UpdateRelaunchFailure::invalidChild);
    session.readyChild = *child;
    return session.readyChild;
}

std::expected<void, UpdateRelaunchFailure>
SystemUpdateRelaunchHost::commit(const UpdateRelaunchRequest &request)
{
    const auto found = m_sessions.find(request.ticket.token);
    if (found == m_sessions.end() || !found->second->readyChild)
        return std::unexpected(UpdateRelaunchFailure::invalidChild);
    // Nothing is sent yet. Until the application quits, cancel() can still withdraw the attempt.
    found->second->armed = true;
    return {};
}

void SystemUpdateRelaunchHost::cancel(const UpdateRelaunchRequest &request)
{
    const auto found = m_sessions.find(request.ticket.token);
    if (found == m_sessions.end())
        return;
    // Taken out of the map first, because erasing the entry would otherwise destroy the session
    // before abandon() has noted its pid.
    std::unique_ptr<Session> session = std::move(found->second);
    m_sessions.erase(found);
    session->armed = false;
    abandon(std::move(session));
}

bool SystemUpdateRelaunchHost::isLive(const UpdateRelaunchChild &child)
{
    const auto found = m_sessions.find(child.token);
    if (found == m_sessions.end())
        return false;
    Session &session = *found->second;
    // isRunning() comes first: while the child has not been reaped its pid cannot pass to another
    // process, so the executable looked up below belongs to it.
    if (!session.isRunning() || session.pid != child.pid || session.executable.isEmpty())
        return false;
    const auto running = UpdateRelaunchGate::processExecutable(child.pid);
    return running && *running == UpdateRelaunchProtocol::resolvedPath(session.executable);
}

void SystemUpdateRelaunchHost::requestTermination()
{
    // Queued, so the caller's own code finishes before the quit takes effect.
    if (QCoreApplication *application = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            application, [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
}

QCoro::Task<> SystemUpdateRelaunchHost::pause(CancellationToken cancellation)
{
    // The coroutine is a free function that owns its token, so a pause in progress does not use
    // this object.
    return relaunchPause(std::move(cancellation));
}

void SystemUpdateRelaunchHost::willTerminate()
{
    // Emptied before the loop, so a second call, or the destructor afterwards, finds no session
    // and cannot send a grant twice.
    auto sessions = std::move(m_sessions);
    m_sessions.clear();
    for (auto &entry : sessions) {
        Session &session = *entry.second;
        // A session that fails this test still reaches abandon() below, so its child sees its
        // input end without a grant.
        if (session.armed && session.readyChild && session.isRunning() &&
            session.pid == session.readyChild->pid) {
            const QByteArray grant = UpdateRelaunchProtocol::grant(session.request.ticket.token);
            if (!UpdateRelaunchGate::send(grant, session.inputWrite.get())) {
                ::syslog(LOG_ERR, "%s", grantFailedMessage);
                qWarning("%s", grantFailedMessage);
            } else {
                // Started only after the grant was written; a child without one stays barred, so
                // there would be no start to watch.
                startWatch(session.request.ticket.build, session.pid);
            }
        }
        // Closing the pipe right after the write loses nothing: bytes already in a pipe stay
        // readable, so the child reads the grant first and then the end of file.
        abandon(std::move(entry.second));
    }
}

// Looks for the journaled backup made for this very build, as the watch needs its path. Without a
// match no watch is started; with one, the search ends there even if the start fails, which is
// logged and does not stop the quit.
void SystemUpdateRelaunchHost::startWatch(qint64 build, pid_t child)
{
    for (const UpdateInstaller::JournaledBackup &item :
         UpdateInstaller::journaledBackups(m_bundle.bundlePath())) {
        if (item.journal.targetBuild != build)
            continue;
        const UpdateRelaunchWatch::Request request{m_bundle.bundlePath(), item.backupPath, build, child,
                                                   m_watchDeadline};
        if (!UpdateRelaunchWatch::start(request, m_bundle))
            qCWarning(lcUpdate, "The relaunch watch could not be started; the new copy runs unwatched.");
        return;
    }
}

// Takes ownership, so the session is gone on return and the pid in m_abandoned is all that remains
// of it.
void SystemUpdateRelaunchHost::abandon(std::unique_ptr<Session> session)
{
    session->closeHandles();
    // The child ends by itself once it sees its pipes close; it is reaped at the next attempt.
    if (session->pid > 0 && !session->reaped)
        m_abandoned.push_back(session->pid);
}

// WNOHANG keeps this from blocking on a child that is still running. For such a child waitpid
// returns 0 and its pid stays listed; a pid that was reaped, or that can no longer be waited for,
// is dropped.
void SystemUpdateRelaunchHost::reapAbandoned()
{
    std::erase_if(m_abandoned, [](pid_t pid) {
        pid_t result = -1;
        do {
            result = ::waitpid(pid, nullptr, WNOHANG);
        } while (result == -1 && errno == EINTR);
        return result != 0;
    });
}
