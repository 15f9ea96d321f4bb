/*
 * Decides whether this process becomes the running copy or must end. claim() first wins the
 * session, through the bus name or else through a lock file, and then the lock in the data folder;
 * if that second step fails, the session is given back. Waiting is done by polling until the
 * patience runs out. Afterwards a later launch arrives through Activate() or the local socket, and
 * both paths end in activationRequested(). The two lock descriptors stay open for as long as their
 * locks must hold.
 */
#include "SingleInstance.h"

#include "HomeInstanceLock.h"
#include "StandardLocations.h"
#include "SystemErrorText.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The launch and the running copy compare these 9 and 3 bytes exactly, line feed included, so both
// sides must agree on them.
constexpr QByteArrayView handOverLine = "activate\n";
constexpr QByteArrayView handOverAcceptedLine = "ok\n";
// Between two attempts while a departing holder lets go.
constexpr std::chrono::milliseconds handOverRetryInterval{50};
// How long one attempt waits for the holder's answer.
constexpr int handOverAnswerTimeoutMs = 2000;

QString freedesktopApplicationInterface()
{
    return QStringLiteral("org.freedesktop.Application");
}

// Whether the peer of a local connection runs as this user (the folder is private already; this
// keeps it so even if the folder's mode was changed).
bool peerIsThisUser(qintptr socket)
{
    struct ucred credentials
    {
    };
    socklen_t length = sizeof credentials;
    // A failed query counts as a foreign peer.
    return ::getsockopt(int(socket), SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 &&
           credentials.uid == ::geteuid();
}

} // namespace

SingleInstance::SingleInstance(Options options, QObject *parent)
    : QObject(parent), m_options(std::move(options))
{
    const QString runtime = m_options.runtimeDirectory.isEmpty()
                                ? QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)
                                : m_options.runtimeDirectory;
    m_folder = runtime + u"/Mirelune";
    m_dataFolder = m_options.dataDirectory.isEmpty() ? StandardLocations::live().mireluneDataDirectory()
                                                     : m_options.dataDirectory;
}

SingleInstance::~SingleInstance()
{
    // Closing the descriptor drops its flock; the lock file itself stays on disk.
    if (m_lock >= 0)
        ::close(m_lock);
    if (m_homeLock >= 0)
        ::close(m_homeLock);
}

SingleInstance::Claim SingleInstance::claim()
{
    const QDBusConnection bus = m_options.bus.value_or(QDBusConnection::sessionBus());
    const Claim session = bus.isConnected() ? claimOnBus(bus) : claimWithLockFile();
    if (session != Claim::first)
        return session;
    // Tried only once the session is won: a launch that can reach the running copy hands over at
    // once instead of waiting for the home lock which that copy holds.
    const Claim home = claimHome();
    if (home != Claim::first)
        releaseSession(bus);
    return home;
}

QString SingleInstance::unreachableMessage(Claim claim)
{
    // Every claim other than `heldElsewhere` gets the text about a copy that does not answer.
    if (claim == Claim::heldElsewhere)
        return QCoreApplication::translate(
            "SingleInstance", "Mire Lune 已在此用户的另一个会话中运行，无法切换到那个窗口。请先在那里退出 "
                              "Mire Lune，再重新打开。");
    return QCoreApplication::translate(
        "SingleInstance",
        "Mire Lune 已在运行，但没有响应打开窗口的请求。请稍后再试，或先退出正在运行的 Mire Lune。");
}

QString SingleInstance::homeLockFailureMessage() const
{
    return QCoreApplication::translate(
               "SingleInstance",
               "无法使用数据目录中的锁文件 %1：%2。为避免两个 Mire Lune 同时写入同一份记录，"
               "本次启动已停止。请移走该位置上的项目后重新打开。")
        .arg(QDir::toNativeSeparators(homeLockPath()), m_homeLockFailure);
}

QString SingleInstance::homeLockPath() const
{
    return HomeInstanceLock::pathIn(m_dataFolder);
}

SingleInstance::Claim SingleInstance::claimHome()
{
    // The result is not needed: if the folder is missing, the open below fails and supplies the
    // reason.
    QDir().mkpath(m_dataFolder);
    // O_CLOEXEC matters for the lock: a started program that inherited the descriptor would keep
    // the flock after this copy has ended. O_NOFOLLOW refuses a symbolic link, and O_NONBLOCK and
    // O_NOCTTY keep a special file in this place from stalling the open or becoming the
    // controlling terminal.
    m_homeLock = ::open(QFile::encodeName(homeLockPath()).constData(),
                        O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
    // Lets go of the lock file; `failure` says why it cannot be taken, when it cannot.
    const auto release = [this](Claim claim, QString failure = {}) {
        if (m_homeLock >= 0)
            ::close(m_homeLock);
        // Back to -1, so that the destructor does not close the same number a second time.
        m_homeLock = -1;
        m_homeLockFailure = std::move(failure);
        return claim;
    };
    if (m_homeLock < 0)
        return release(Claim::homeLockUnavailable, SystemErrorText::forErrno(errno));
    struct stat status
    {
    };
    // A pipe or a device can get past the open and is refused here.
    if (::fstat(m_homeLock, &status) != 0 || !S_ISREG(status.st_mode))
        return release(Claim::homeLockUnavailable,
                       QCoreApplication::translate("SingleInstance", "该位置上不是普通文件"));
    // A copy that is leaving (an update's relaunch) lets go with its exit: it is waited out.
    const QDeadlineTimer deadline(m_options.patience);
    for (;;) {
        // LOCK_NB makes this a poll, since a blocking flock could outlast the patience. The lock
        // is tried before the deadline is checked, so even a patience of zero gets one attempt.
        if (::flock(m_homeLock, LOCK_EX | LOCK_NB) == 0)
            return Claim::first;
        // A lock held elsewhere or an interrupting signal is worth another attempt; other errors
        // would not pass by waiting. The text is made from errno before release() calls close(),
        // which may change it.
        if (errno != EWOULDBLOCK && errno != EINTR)
            return release(Claim::homeLockUnavailable, SystemErrorText::forErrno(errno));
        if (deadline.hasExpired())
            return release(Claim::heldElsewhere);
        QThread::msleep(handOverRetryInterval.count());
    }
}

// Gives up what claim() won in the session, so that the copy holding the home stays the one its
// session reaches.
void SingleInstance::releaseSession(QDBusConnection bus)
{
    if (bus.isConnected()) {
        bus.unregisterObject(objectPath());
        bus.interface()->unregisterService(m_options.serviceName);
    }
    // The server goes before the lock: closing it removes the socket file, which after the unlock
    // could already belong to the next holder.
    delete m_server;
    m_server = nullptr;
    if (m_lock >= 0) {
        ::close(m_lock);
        m_lock = -1;
    }
}

QString SingleInstance::objectPath() const
{
    // "app.mirelune.Mirelune" becomes "/app/mirelune/Mirelune". replace() works in place, hence
    // the copy of the name.
    return u'/' + QString(m_options.serviceName).replace(u'.', u'/');
}

SingleInstance::Claim SingleInstance::claimOnBus(QDBusConnection bus)
{
    const QDeadlineTimer deadline(m_options.patience);
    for (;;) {
        // Without queueing, a taken name is reported at once and the loop can turn to its holder.
        // Refusing replacement keeps a later launch from taking the name away.
        const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> registered =
            bus.interface()->registerService(m_options.serviceName,
                                             QDBusConnectionInterface::DontQueueService,
                                             QDBusConnectionInterface::DontAllowReplacement);
        if (registered.isValid() && registered.value() == QDBusConnectionInterface::ServiceRegistered) {
            bus.registerObject(objectPath(), this, QDBusConnection::ExportScriptableSlots);
            return Claim::first;
        }
        QDBusMessage call =
            QDBusMessage::createMethodCall(m_options.serviceName, objectPath(),
                                           freedesktopApplicationInterface(), QStringLiteral("Activate"));
        // Activate takes one map argument; without it the call would not match the exported slot.
        call << QVariantMap();
        // An error reply, a timeout included, leads to another attempt. The deadline is checked
        // only afterwards, so the patience can be overrun by about one answer: with 10000 ms, a
        // call begun at 9900 may last until 11900.
        const QDBusMessage reply = bus.call(call, QDBus::Block, handOverAnswerTimeoutMs);
        if (reply.type() == QDBusMessage::ReplyMessage)
            return Claim::handedOver;
        // A holder still on the bus did not answer in time; one that has left makes room for this
        // copy at the next attempt.
        const bool holderPresent = bus.interface()->isServiceRegistered(m_options.serviceName).value();
        if (deadline.hasExpired())
            return holderPresent ? Claim::unanswered : Claim::first;
        QThread::msleep(handOverRetryInterval.count());
    }
}

SingleInstance::Claim SingleInstance::claimWithLockFile()
{
    QDir().mkpath(m_folder);
    // Set on every claim, since mkpath() leaves the mode of an existing folder as it was.
    QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    m_lock = ::open(QFile::encodeName(m_folder + u"/instance.lock").constData(),
                    O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    // Without a lock file nothing can decide; this copy runs on its own.
    if (m_lock < 0)
        return Claim::first;

    const QString socketPath = m_folder + u"/instance.socket";
    const QDeadlineTimer deadline(m_options.patience);
    for (;;) {
        if (::flock(m_lock, LOCK_EX | LOCK_NB) == 0) {
            // Only the lock holder may do this, because it removes whatever socket file it finds.
            listenBesideLock();
            return Claim::first;
        }
        QLocalSocket socket;
        socket.connectToServer(socketPath);
        if (socket.waitForConnected(handOverAnswerTimeoutMs)) {
            socket.write(handOverLine.data(), handOverLine.size());
            socket.waitForBytesWritten(handOverAnswerTimeoutMs);
            // The answer may come in pieces. The loop ends once 3 bytes are there, or when a wait
            // times out or the connection closes.
            while (socket.bytesAvailable() < handOverAcceptedLine.size() &&
                   socket.waitForReadyRead(handOverAnswerTimeoutMs)) {
            }
            if (socket.readAll() == handOverAcceptedLine)
                return Claim::handedOver;
        }
        // The holder is starting (not listening yet) or leaving (the lock goes with it).
        if (deadline.hasExpired())
            return Claim::unanswered;
        QThread::msleep(handOverRetryInterval.count());
    }
}

bool SingleInstance::listenBesideLock()
{
    // Whatever socket file is there was left by a copy that no longer holds the lock.
    const QString socketPath = m_folder + u"/instance.socket";
    // A leftover socket file would make listen() fail because the address is in use.
    QLocalServer::removeServer(socketPath);
    m_server = new QLocalServer(this);
    // Must be set before listen(), which applies the access rights to the socket.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::answerLocalRequest);
    return m_server->listen(socketPath);
}

void SingleInstance::answerLocalRequest()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        // Frees each socket when its connection ends, not just when the server goes; this covers
        // the refused ones too.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsThisUser(socket->socketDescriptor())) {
            socket->abort();
            continue;
        }
        const auto answer = [this, socket] {
            // A request may arrive in parts: with fewer than 9 bytes this returns, and the next
            // readyRead calls it again.
            if (socket->bytesAvailable() < handOverLine.size())
                return;
            const QByteArray line = socket->read(handOverLine.size());
            if (line == handOverLine) {
                socket->write(handOverAcceptedLine.data(), handOverAcceptedLine.size());
                // Sends the answer before the signal's receivers run, so that opening a window
                // does not keep the other launch waiting.
                socket->flush();
                Q_EMIT activationRequested();
            }
            // Also reached for a wrong line, whose sender gets no answer.
            socket->disconnectFromServer();
        };
        connect(socket, &QLocalSocket::readyRead, this, answer);
        // The request may have arrived before readyRead was connected, and no further signal need
        // come for it.
        answer();
    }
}

void SingleInstance::Activate(const QVariantMap &)
{
    // The normal return gives the caller an empty reply, which claimOnBus() takes as handed over.
    Q_EMIT activationRequested();
}
