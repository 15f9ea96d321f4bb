/*
 * Drives the update flow's model, without a window, into failures at its check, download and
 * install stages and at the relaunch, and checks that the installed application comes out
 * unchanged. A FailureCase says how the update is spoiled, at which stage the flow must stop and
 * which log categories it leaves; one shared routine runs every case. Some faults are arranged in
 * the server's answers or the flow's services, others are built into the new bundle or set in the
 * environment. The last test runs no flow and searches two executables for the names of the fault
 * hooks.
 */
#include "ExecutableCheckRun.h"
#include "StandardLocations.h"
#include "SystemError.h"
#include "TemporaryHome.h"
#include "UpdateFlowModel.h"
#include "UpdateJourneyFixture.h"
#include "UpdateManifestSigner.h"
#include "UpdateRelaunching.h"

#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Kind = UpdatePhase::Kind;

// Runs the event loop for up to two minutes until the model is at `kind` and no longer busy.
// Stopping at another phase is not noticed early: a flow that fails where `found` is expected uses
// up the whole wait, then gives false.
bool settlesAt(const UpdateFlowModel &model, Kind kind)
{
    return QTest::qWaitFor([&] { return !model.isBusy() && model.phase().kind == kind; }, 120'000);
}

// Gives one entry per line, in order: a line holding " category=install-failed " gives
// "install-failed". A line without a category gives an empty string and is not dropped, so an
// unexpected line still breaks the comparison with the expected list.
QStringList categoriesOf(const QStringList &lines)
{
    QStringList categories;
    static const QRegularExpression category(QStringLiteral(" category=(\\S+) "));
    for (const QString &line : lines)
        categories.append(category.match(line).captured(1));
    return categories;
}

struct FailureCase
{
    const char *name;
    // Called after the good update is published and the services are made, but before the model
    // takes them, so it can replace the server's answers or a function among the services.
    std::function<void(UpdateJourneyFixture &, UpdateFlowServices &)> arrange;
    // The stage that fails; none when the install succeeds and the relaunch is refused.
    std::optional<QString> stage;
    // The installer's own categories first, the flow's last.
    QStringList categories;
};

// Compared with the model's stage() as text, and also used to decide how far the flow is driven.
const QString checkStage = QStringLiteral("检查");
const QString downloadStage = QStringLiteral("下载");
const QString installStage = QStringLiteral("安装");

// For cases spoiled elsewhere, in the bundle or the environment. `arrange` is called without a
// check, and an empty std::function would throw.
void nothing(UpdateJourneyFixture &, UpdateFlowServices &) {}

// Runs the flow as far as the case lets it and checks what it leaves: the old application byte for
// byte (also after a refused relaunch, which exchanges it back), no backup, no attempt folder and
// exactly the expected log lines in order.
void expectFailureLeavesTheApplication(UpdateJourneyFixture &journey, const FailureCase &c)
{
    SCOPED_TRACE(c.name);
    // Cases in one test share the fixture, so the good manifest and package are routed again
    // before this case spoils them.
    journey.publish();
    UpdateFlowServices services = journey.services();
    c.arrange(journey, services);
    // The log belongs to the home, which cases in one test also share; without this the exact
    // comparison of categories would meet the lines of earlier cases.
    QFile::remove(journey.logPath());
    const QMap<QString, QString> before = UpdateJourneyFixture::snapshot(journey.installedBundle());
    // Copied first because the arguments of one call are evaluated in no fixed order:
    // `services.bundle` read beside std::move(services) might already be moved from.
    const ApplicationBundle bundle = services.bundle;
    UpdateFlowModel model(UpdateFlowModel::defaultRelauncher(bundle),
                          UpdateFlowModel::rollbackLogPath(StandardLocations::live()), false,
                          std::move(services));

    model.checkForUpdates();
    // A case without a stage differs from each stage name, so it passes this condition and the
    // next and is driven all the way to the install.
    if (c.stage != checkStage) {
        ASSERT_TRUE(settlesAt(model, Kind::found)) << model.message().toStdString();
        model.downloadAndInstall();
    }
    if (c.stage != checkStage && c.stage != downloadStage) {
        ASSERT_TRUE(settlesAt(model, Kind::readyToInstall)) << model.message().toStdString();
        model.confirmInstall();
    }
    if (c.stage) {
        ASSERT_TRUE(settlesAt(model, Kind::failed));
        EXPECT_EQ(model.stage(), *c.stage);
        EXPECT_EQ(UpdateJourneyFixture::snapshot(journey.installedBundle()), before);
        // The flow's own line comes last: with two expected categories it is index 1, and
        // everything after its first " reason=" must be the message the model shows. value() gives
        // an empty string when the log is shorter, where an index would be out of range.
        EXPECT_EQ(journey.logLines().value(c.categories.size() - 1).section(u" reason="_qs, 1),
                  model.message());
    } else {
        // Installed, then the relaunch fails: the old bundle is exchanged back.
        ASSERT_TRUE(settlesAt(model, Kind::installed)) << model.message().toStdString();
        model.relaunch();
        ASSERT_TRUE(QTest::qWaitFor([&] { return model.relaunchFailed(); }, 60'000));
        EXPECT_FALSE(model.isRelaunching());
        EXPECT_EQ(model.phase().kind, Kind::failed);
        // A failed relaunch is reported under the install stage, although the install itself had
        // reached `installed`.
        EXPECT_EQ(model.stage(), installStage);
        EXPECT_EQ(UpdateJourneyFixture::snapshot(journey.installedBundle()), before);
        EXPECT_TRUE(journey.logLines().value(0).endsWith(u" reason=unsupportedTarget"_qs))
            << journey.logLines().join(u'\n').toStdString();
    }
    EXPECT_EQ(categoriesOf(journey.logLines()), c.categories) << journey.logLines().join(u'\n').toStdString();
    // The installed path holds a bundle that starts, with nothing beside it.
    EXPECT_EQ(journey.applicationsEntries(), QStringList{u"Mirelune.app"_qs});
    // An empty result means the check run found nothing wrong.
    EXPECT_FALSE(ExecutableCheckRun::run(journey.installedBundle() + u"/Contents/MacOS/Mirelune").has_value());
    EXPECT_TRUE(QTest::qWaitFor([&] { return journey.attemptFolders().isEmpty(); }))
        << journey.attemptFolders().join(u' ').toStdString();
}

TEST(UpdateJourneyFailures, CheckAndDownloadFailuresLeaveTheOldApplication)
{
    // Declared before the fixture, so it is destroyed after it: the log and attempt folders are
    // looked up in the home in force at each call.
    const TemporaryHome home;
    UpdateJourneyFixture journey;
    const FailureCase cases[] = {
        {"manifest 404",
         [](UpdateJourneyFixture &f, UpdateFlowServices &) {
             HttpsTunnelServer::Response missing;
             missing.status = 404;
             f.server->route(UpdateJourneyFixture::manifestPath().toLatin1(), missing);
         },
         checkStage,
         {QStringLiteral("manifest-fetch-failed")}},
        {"signed by another key",
         [](UpdateJourneyFixture &f, UpdateFlowServices &) {
             // The manifest's fields stay the same and only the key differs from the one the
             // services were given, so nothing but the signature can be refused.
             const UpdateManifestSigner other;
             f.publish(UpdateManifestSigner::document(other.signedManifest(f.manifest)), f.package);
         },
         checkStage,
         {QStringLiteral("manifest-verify-failed")}},
        {"package truncated",
         [](UpdateJourneyFixture &f, UpdateFlowServices &) {
             // The manifest still states the full size, so the body ends 4096 bytes short of it.
             // That counts as a failed download, not as a failed verification.
             f.publish(UpdateManifestSigner::document(f.manifest), f.package.left(f.package.size() - 4096));
         },
         downloadStage,
         {QStringLiteral("package-download-failed")}},
        {"one byte changed",
         [](UpdateJourneyFixture &f, UpdateFlowServices &) {
             QByteArray changed = f.package;
             // Flips a single bit, as 0x41 would become 0x61. The length still matches the
             // manifest, so the download completes and only the hash tells the difference.
             changed[changed.size() / 2] = char(changed[changed.size() / 2] ^ 0x20);
             f.publish(UpdateManifestSigner::document(f.manifest), changed);
         },
         downloadStage,
         {QStringLiteral("package-verify-failed")}},
    };
    // A failed ASSERT_ returns from the called routine only, so the remaining cases still run.
    for (const FailureCase &c : cases)
        expectFailureLeavesTheApplication(journey, c);
}

TEST(UpdateJourneyFailures, InstallFailuresPutTheOldApplicationBack)
{
    const TemporaryHome home;
    UpdateJourneyFixture journey;
    const FailureCase cases[] = {
        {"staging on another mount",
         [](UpdateJourneyFixture &f, UpdateFlowServices &s) {
             const QString applications = f.root() + u"/Applications";
             // Reports paths below the Applications folder as one volume and all others, the
             // home's staging folder among them, as another, so no second mount is needed. The
             // path is captured by value because the function outlives `arrange`.
             s.install.volumeIdentifier = [applications](const QString &path) {
                 return std::optional<QString>(path.startsWith(applications) ? QStringLiteral("VOLUME-A")
                                                                             : QStringLiteral("VOLUME-B"));
             };
         },
         installStage,
         {QStringLiteral("cross-volume-refused"), QStringLiteral("install-failed")}},
        {"the journal writer throws",
         [](UpdateJourneyFixture &, UpdateFlowServices &s) {
             s.install.journalWriter = [](const QString &, const UpdateBackupJournal &) {
                 throw SystemError::fromErrno(ENOSPC);
             };
         },
         installStage,
         {QStringLiteral("journal-write-failed"), QStringLiteral("install-failed")}},
        {"the exchange fails",
         [](UpdateJourneyFixture &, UpdateFlowServices &s) {
             // Moves nothing and returns its error, where the journal writer above throws.
             s.install.exchange = [](const QString &, const QString &) {
                 return std::optional<SystemError>(SystemError::fromErrno(EIO));
             };
         },
         installStage,
         {QStringLiteral("replace-failed-restored"), QStringLiteral("install-failed")}},
    };
    for (const FailureCase &c : cases)
        expectFailureLeavesTheApplication(journey, c);
}

TEST(UpdateJourneyFailures, ABundleOfAnotherBuildIsRefused)
{
    const TemporaryHome home;
    // The edit is made before the zip is hashed and signed, so check and download pass. With a
    // current build of 41 the manifest says 42 and the bundle 47, which only the install stage
    // refuses.
    UpdateJourneyFixture journey([](QVariantMap &info) {
        info.insert(QStringLiteral("CFBundleVersion"),
                    QString::number(info.value(QStringLiteral("CFBundleVersion")).toLongLong() + 5));
    });
    expectFailureLeavesTheApplication(
        journey, {"a bundle of another build",
                  nothing,
                  installStage,
                  {QStringLiteral("trust-gate-rejected"), QStringLiteral("install-failed")}});
}

TEST(UpdateJourneyFailures, ANewBuildThatFailsItsRelaunchIsExchangedBack)
{
    const TemporaryHome home;
    // Without this key the bundle still installs; the relaunch then refuses it as an unsupported
    // target, and the old bundle has to come back.
    UpdateJourneyFixture journey(
        [](QVariantMap &info) { info.remove(QStringLiteral("MireluneRelaunchProtocol")); });
    expectFailureLeavesTheApplication(
        journey, {"the new build lacks the relaunch protocol key",
                  nothing,
                  std::nullopt,
                  {QStringLiteral("relaunch-failed"), QStringLiteral("relaunch-failed-restored")}});
}

// A new build that crashes while it opens its main window loads all it links and would once have
// passed the check run; the check run now starts it as far as its first frame, so it is refused
// before the exchange.
TEST(UpdateJourneyFailures, ANewBuildThatCrashesOpeningItsWindowIsRefusedByTheCheckRun)
{
    const TemporaryHome home;
    UpdateJourneyFixture journey;
    // The value names the new build alone, as "abort:42" over an installed 41, so the old
    // application still passes the check run that ends the shared routine while the variable is
    // set.
    qputenv("MIRELUNE_TEST_CHECK_RUN_FAULT", "abort:" + QByteArray::number(journey.newBuild));
    expectFailureLeavesTheApplication(
        journey, {"the new build aborts as its window opens",
                  nothing,
                  installStage,
                  {QStringLiteral("trust-gate-rejected"), QStringLiteral("install-failed")}});
    // The environment is the whole process's, so later tests would inherit the fault. This line is
    // reached even when an ASSERT_ fails inside the routine above.
    qunsetenv("MIRELUNE_TEST_CHECK_RUN_FAULT");
}

} // namespace

// The application's executable, the one scripts/run builds and starts, carries none of the updater's
// fault hooks; the copy the journeys run, built for the tests, carries them.
TEST(UpdateJourneyFailures, OnlyTheExecutableBuiltForTheTestsCarriesFaultHooks)
{
    const auto holds = [](const QString &path, QByteArrayView text) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        // Mapped, not read, because the executable is very large; the mapping lasts as long as
        // `file`, which outlives the search.
        const uchar *bytes = file.map(0, file.size());
        return bytes && QByteArrayView(bytes, file.size()).contains(text);
    };
    for (const QByteArrayView variable : {"MIRELUNE_TEST_RELAUNCH_FAULT", "MIRELUNE_TEST_CHECK_RUN_FAULT"}) {
        EXPECT_FALSE(holds(QStringLiteral(MIRELUNE_APPLICATION_EXECUTABLE), variable)) << variable.data();
        // Finding the name here also shows that the search can find it at all, which gives the
        // absence above its meaning.
        EXPECT_TRUE(holds(QStringLiteral(MIRELUNE_BUILT_BUNDLE "/Contents/MacOS/Mirelune"), variable)) << variable.data();
    }
}
