// Plays the running application through a whole update for the relaunch journey: it holds the
// home's one-copy claim as the application does and, over the installed bundle, the local HTTPS
// server and the test signer's key given as arguments, checks, downloads and installs as the About
// page would, answers "稍后", then, as an About page opened later over the same running bundle,
// checks again (which must find nothing newer) and relaunches with the default relauncher; it quits
// as the application does when the new copy has taken over, printing whether the old bundle's backup
// was still there. A failure is printed and ends the process with 1.
//   arguments: <installed bundle> <proxy port> <authority PEM file> <signer key, hex> [watch deadline, s]
//   MIRELUNE_JOURNEY_START_INSTALLED_ONCE=<folder>: once installed, the installed application is
//   started once more (its output in that folder); it must hand its request over to this process
//   and end with 0 before the journey goes on.
//   MIRELUNE_JOURNEY_RELEASE_HELD=<pid>: once installed, that start of the application, stopped
//   before its main since before the install, is let go on (SIGCONT); it must hand its request over
//   to this process before the journey goes on.
#include "SingleInstance.h"
#include "SystemUpdateRelaunchHost.h"
#include "UpdateFlowModel.h"
#include "UpdateJourneyServices.h"
#include "UpdateRelaunchCoordinator.h"
#include "UpdateRelaunchWatch.h"
#include "UpdateRelaunching.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <functional>
#include <memory>
#include <utility>

#include <csignal>
#include <cstdio>

// On success the relaunch attempt's coroutine is still suspended when the process quits (a
// successful run never returns), so its frame is never freed; that is no leak to report.
extern "C" const char *__lsan_default_options()
{
    return "detect_leaks=0";
}

namespace {

void fail(const QString &what)
{
    std::fputs(qPrintable(what + u'\n'), stderr);
    QCoreApplication::exit(1);
}

// A start of the installed application while this copy runs: it must hand its request over (this
// copy is asked for its main window) and end with 0. `then` goes on from there. Either started here,
// or a start held since before the install that is let go on here.
class SecondStart : public QObject
{
public:
    SecondStart(const QString &installed, const QString &folder, pid_t held, SingleInstance &instance)
        : m_installed(installed), m_folder(folder), m_held(held)
    {
        connect(&instance, &SingleInstance::activationRequested, this, [this] {
            m_handedOver = true;
            if (m_then)
                std::exchange(m_then, {})();
        });
    }

    bool isWanted() const { return !m_folder.isEmpty() || m_held > 0; }

    void run(const std::function<void()> &then)
    {
        if (m_started)
            return;
        m_started = true;
        if (m_held > 0) {
            m_then = then;
            if (::kill(m_held, SIGCONT) != 0)
                fail(QStringLiteral("the held start is gone"));
            return;
        }
        auto *process = new QProcess(this);
        process->setStandardOutputFile(m_folder + u"/second-start.out");
        process->setStandardErrorFile(m_folder + u"/second-start.err");
        connect(process, &QProcess::finished, this, [this, process, then](int exitCode, QProcess::ExitStatus status) {
            if (status != QProcess::NormalExit || exitCode != 0 || !m_handedOver)
                return fail(QStringLiteral("the second start did not hand over: exit %1").arg(exitCode));
            then();
        });
        connect(process, &QProcess::errorOccurred, this, [](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)
                fail(QStringLiteral("the second start could not be started"));
        });
        process->start(m_installed + u"/Contents/MacOS/Mirelune", {});
    }

private:
    QString m_installed;
    QString m_folder;
    pid_t m_held = 0;
    std::function<void()> m_then;
    bool m_started = false;
    bool m_handedOver = false;
};

// Takes the next step of the first page once its model has settled after the last one.
void advance(UpdateFlowModel &model, SecondStart &second, const std::function<void()> &later)
{
    if (model.isBusy() || model.isRelaunching())
        return;
    switch (model.phase().kind) {
    case UpdatePhase::Kind::found:
        model.downloadAndInstall();
        break;
    case UpdatePhase::Kind::readyToInstall:
        model.confirmInstall();
        break;
    case UpdatePhase::Kind::installed:
        if (second.isWanted()) {
            second.run([&model, later] {
                model.resetToIdle();
                later();
            });
            break;
        }
        model.resetToIdle();
        later();
        break;
    case UpdatePhase::Kind::failed:
        fail(model.stage() + u": " + model.message());
        break;
    default:
        break;
    }
}

// The page opened later: the installed update waits, the check answers, then "重新打开".
void advanceLater(UpdateFlowModel &model)
{
    if (model.isBusy() || model.isRelaunching())
        return;
    if (model.relaunchFailed())
        fail(QStringLiteral("relaunch failed: ") + model.message());
    else if (model.phase().kind == UpdatePhase::Kind::upToDate)
        model.relaunch();
    else if (model.phase().kind != UpdatePhase::Kind::checking)
        fail(QStringLiteral("the later page's check ended in ") + model.phaseKind() + u": " + model.message());
}

bool backupBeside(const QString &bundle)
{
    return !QDir(QFileInfo(bundle).path())
                .entryList({QStringLiteral("Mirelune.app.backup-*")}, QDir::AllEntries | QDir::Hidden)
                .isEmpty();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    if (argc != 5 && argc != 6)
        return 2;
    // How long the old build's watch gives the new copy to reach ready.
    const double watchDeadline =
        argc == 6 ? QByteArray(argv[5]).toDouble() : UpdateRelaunchWatch::readyDeadline;
    // The running application holds the home, so that a later start hands its request over.
    SingleInstance instance;
    if (instance.claim() != SingleInstance::Claim::first) {
        std::fputs("the driver could not claim the home\n", stderr);
        return 1;
    }
    SecondStart second(QString::fromLocal8Bit(argv[1]),
                       QString::fromLocal8Bit(qgetenv("MIRELUNE_JOURNEY_START_INSTALLED_ONCE")),
                       pid_t(qEnvironmentVariableIntValue("MIRELUNE_JOURNEY_RELEASE_HELD")), instance);
    QFile authority(QString::fromLocal8Bit(argv[3]));
    if (!authority.open(QIODevice::ReadOnly))
        return 2;
    const UpdateFlowServices services =
        updateJourneyServices(QString::fromLocal8Bit(argv[1]), quint16(QByteArray(argv[2]).toUInt()),
                              authority.readAll(), QByteArray::fromHex(argv[4]));
    const QString installed = services.bundle.bundlePath();
    const QString runningVersion = services.bundle.infoString(QStringLiteral("CFBundleShortVersionString"));
    UpdateFlowModel model(UpdateFlowModel::defaultRelauncher(services.bundle),
                          UpdateFlowModel::rollbackLogPath(services.locations), true, services);
    std::unique_ptr<UpdateFlowModel> later;
    const auto openLater = [&] {
        later = std::make_unique<UpdateFlowModel>(
            std::make_unique<UpdateRelaunchCoordinator>(
                std::make_unique<SystemUpdateRelaunchHost>(services.bundle, watchDeadline), 20.0, 5.0),
            UpdateFlowModel::rollbackLogPath(services.locations), true, services);
        if (!later->versionLine().contains(runningVersion))
            return fail(QStringLiteral("the later page shows ") + later->versionLine());
        UpdateFlowModel *page = later.get();
        // The installed update is found on the updater's worker; the page checks once it shows it.
        const auto checkOnceFound = [page] {
            if (page->pendingVersion().isEmpty() || page->phase().kind != UpdatePhase::Kind::idle ||
                page->isBusy() || page->isRelaunching())
                return;
            QObject::connect(page, &UpdateFlowModel::busyChanged, page, [page] { advanceLater(*page); },
                             Qt::QueuedConnection);
            QObject::connect(page, &UpdateFlowModel::relaunchStateChanged, page, [page] { advanceLater(*page); },
                             Qt::QueuedConnection);
            page->checkForUpdates();
        };
        if (!page->pendingVersion().isEmpty()) {
            checkOnceFound();
        } else {
            QObject::connect(page, &UpdateFlowModel::relaunchStateChanged, page, checkOnceFound,
                             Qt::SingleShotConnection);
        }
    };
    QObject::connect(
        &model, &UpdateFlowModel::busyChanged, &model, [&] { advance(model, second, openLater); },
        Qt::QueuedConnection);
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &application, [installed] {
        std::fputs(backupBeside(installed) ? "backup present at quit\n" : "backup gone at quit\n", stdout);
        std::fflush(stdout);
    });
    model.checkForUpdates();
    return application.exec();
}
