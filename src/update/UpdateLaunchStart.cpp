#include "UpdateLaunchStart.h"

#include "HomeInstanceLock.h"
#include "ReleaseInfo.h"
#include "UpdateBootCount.h"
#include "UpdateFlowModel.h"
#include "UpdateInstaller.h"
#include "UpdateRelaunchWatch.h"
#include "UpdateStartWithdrawal.h"
#include "UpdateUndoNotice.h"
#include "UpdateUndoRecord.h"

#include <QFile>

#include <cstdio>
#include <unistd.h>

namespace UpdateLaunchStart {

namespace {

// The bundle whose count a fatal message takes back while the display opens.
const ApplicationBundle *openingBundle = nullptr;
QtMessageHandler handlerBeforeOpening = nullptr;

void withdrawBeforeFatal(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtFatalMsg && openingBundle)
        withdrawCount(*std::exchange(openingBundle, nullptr));
    if (handlerBeforeOpening)
        handlerBeforeOpening(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qUtf8Printable(message));
}

// The count of this start of an update's new build: the installed path when this start, past the
// count of its failed starts with no watch left, has just undone the update; the updates whose
// counts hold this start otherwise.
UpdateBootCount::CountOutcome countThisStart(const ApplicationBundle &bundle, const StandardLocations &locations,
                                             const QDateTime &now, bool homeIsFree)
{
    const std::optional<UpdateBootCount::CountedStart> start = UpdateBootCount::thisStart();
    if (!start)
        return {};
    const QString installed = bundle.bundlePath();
    const QString executable = bundle.infoString(QStringLiteral("CFBundleExecutable"));
    UpdateBootCount::CountOutcome outcome = UpdateBootCount::countStart(
        installed, ReleaseInfo::current(bundle).buildNumberInt(), *start, UpdateFlowModel::rollbackLog(locations),
        now,
        [&installed, &executable](const QString &backup) {
            return UpdateRelaunchWatch::isWatching(installed, backup, executable);
        },
        homeIsFree);
    if (!outcome.restored && !outcome.countedIn.isEmpty())
        UpdateStartWithdrawal::arm(outcome.countedIn, *start);
    return outcome;
}

} // namespace

std::optional<Restart> restartInstead(const std::vector<std::string> &arguments, const ApplicationBundle &bundle,
                                      const StandardLocations &locations, const QDateTime &now)
{
    // Nothing is made, the log's folder included, beside a bundle with no update under way.
    if (!bundle.isValid() || UpdateInstaller::journaledBackups(bundle.bundlePath()).isEmpty())
        return std::nullopt;
    // Held until this start has decided, and through its undo if it makes one: no copy claims the
    // home meanwhile. It closes before the start that replaces this one runs.
    const HomeInstanceLock home(locations.mireluneDataDirectory());
    const bool homeIsFree = !home.isHeldElsewhere();
    if (const std::optional<QString> installed = countThisStart(bundle, locations, now, homeIsFree).restored) {
        const QByteArray executable = QFile::encodeName(ApplicationBundle::atPath(*installed).executablePath());
        return Restart{executable, {executable.toStdString(), UpdateRelaunchWatch::restoredSwitch}};
    }
    if (const std::optional<QString> installed =
            UpdateFlowModel::returnToInstalledPath(bundle, locations, now, homeIsFree)) {
        const QByteArray executable = QFile::encodeName(
            *installed + u"/Contents/MacOS/" + bundle.infoString(QStringLiteral("CFBundleExecutable")));
        std::vector<std::string> again = arguments;
        if (again.empty())
            again.emplace_back();
        again.front() = executable.toStdString();
        return Restart{executable, std::move(again)};
    }
    return std::nullopt;
}

void tellWhatWasUndone(const ApplicationBundle &bundle, const StandardLocations &locations, const QDateTime &now)
{
    if (bundle.isValid() &&
        UpdateUndoRecord::tellAtStart(
            bundle.bundlePath(), [&locations] { return UpdateFlowModel::rollbackLog(locations); },
            [&locations] { return UpdateUndoNotice::keep(locations); }, now))
        UpdateRelaunchWatch::noteRestoredStart();
}

void exec(const Restart &restart)
{
    std::vector<char *> argv;
    for (const std::string &argument : restart.arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    ::execv(restart.executable.constData(), argv.data());
}

void withdrawCount(const ApplicationBundle &bundle)
{
    UpdateStartWithdrawal::disarm();
    const std::optional<UpdateBootCount::CountedStart> start = UpdateBootCount::thisStart();
    if (bundle.isValid() && start)
        UpdateBootCount::withdrawStart(bundle.bundlePath(), *start);
}

DisplayOpening::DisplayOpening(const ApplicationBundle &bundle)
{
    openingBundle = &bundle;
    handlerBeforeOpening = qInstallMessageHandler(withdrawBeforeFatal);
    m_previous = handlerBeforeOpening;
}

DisplayOpening::~DisplayOpening()
{
    openingBundle = nullptr;
    qInstallMessageHandler(m_previous);
}

} // namespace UpdateLaunchStart
