#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <chrono>
#include <memory>
#include <optional>

class QLocalServer;

// How a SingleInstance decides; the defaults are the application's.
struct SingleInstanceOptions
{
    // The application's own bus name (its bundle identifier).
    QString serviceName = QStringLiteral("app.mirelune.Mirelune");
    // The session bus; nothing for the live one. A connection that is not connected means no bus,
    // and the lock file decides.
    std::optional<QDBusConnection> bus;
    // The session's private folder for the lock file and the socket; empty for the live one
    // ($XDG_RUNTIME_DIR).
    QString runtimeDirectory;
    // The application's data folder of this home, where its stores live
    // (StandardLocations::mireluneDataDirectory()); empty for the live one.
    QString dataDirectory;
    std::chrono::milliseconds patience{10000};
};

// One running copy of the application per home. The first copy owns the application's name on the
// session bus and answers the freedesktop "org.freedesktop.Application" Activate call at the path
// made of that name; a later launch asks it to show its main window and then ends, so that two
// copies never keep separate caches of the same history and rules. Where no session bus exists, an
// exclusive flock on "<runtime>/Mirelune/instance.lock" decides instead and a local socket beside it
// carries the request. Whichever way it won its session, the first copy also holds an exclusive
// flock on "instance.lock" in the home's data folder for as long as it runs: a copy in another
// session, on another bus or with none, that finds that lock held cannot reach the running copy,
// lets go of what it claimed and is `heldElsewhere`. The kernel drops every lock with the process,
// so a crash leaves nothing that blocks the next start. That lock never fails open: when
// "instance.lock" cannot be opened and locked as a regular file (a symbolic link, a folder or a pipe
// put in its place, a folder that cannot be written), no copy can know whether another runs on the
// home, so this one lets go of its session as well and is `homeLockUnavailable`.
//
// A holder that is gone but not yet forgotten (the copy an update relaunch replaces: its bus name is
// released a moment after it exits) is waited out: the claim retries until `patience` runs out. A
// holder that is alive but never answers leaves the launch `unanswered`.
//
// Made once in main() after the application object, before any store or window; lives as long as
// the process. UI thread.
class SingleInstance final : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

public:
    enum class Claim
    {
        // This is the only copy; activationRequested() reports later launches.
        first,
        // The running copy took the request; this launch ends.
        handedOver,
        // A running copy holds the session but did not answer within the patience.
        unanswered,
        // A copy in another session runs on this home's data folder; it cannot be reached.
        heldElsewhere,
        // The home's lock file cannot be taken; this launch ends (homeLockFailureMessage()).
        homeLockUnavailable,
    };

    using Options = SingleInstanceOptions;

    explicit SingleInstance(Options options = {}, QObject *parent = nullptr);
    ~SingleInstance() override;

    // Settles which copy this is; blocks for at most about the patience (twice when the home's lock
    // is still held by a copy that is leaving).
    Claim claim();

    // What a launch that ends without reaching the running copy (`unanswered`, `heldElsewhere`)
    // tells the user.
    static QString unreachableMessage(Claim claim);

    // What a launch that is `homeLockUnavailable` tells the user: the lock file's path and why it
    // could not be taken.
    QString homeLockFailureMessage() const;

public Q_SLOTS:
    // org.freedesktop.Application.Activate, exported on the bus (QtDBus exports public slots only):
    // what a later launch, or the desktop, calls. Emits activationRequested().
    Q_SCRIPTABLE void Activate(const QVariantMap &platformData);

Q_SIGNALS:
    // A later launch asked for the main window.
    void activationRequested();

private:
    Claim claimOnBus(QDBusConnection bus);
    Claim claimWithLockFile();
    QString homeLockPath() const;
    Claim claimHome();
    void releaseSession(QDBusConnection bus);
    bool listenBesideLock();
    void answerLocalRequest();
    QString objectPath() const;

    Options m_options;
    QString m_folder;
    QString m_dataFolder;
    int m_lock = -1;
    int m_homeLock = -1;
    // Why the home's lock file could not be taken, as a clause; empty while nothing failed.
    QString m_homeLockFailure;
    QLocalServer *m_server = nullptr;
};
