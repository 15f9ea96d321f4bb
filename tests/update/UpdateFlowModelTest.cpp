/*
 * Drives the update flow model through check, download, install and relaunch, and compares its
 * published phases, the log, the bundle on disk and the requests sent. Each test queues responses
 * on a fixture, starts an action and waits for the model to settle before it starts the next.
 * Where a test compares the phase straight after a call, it relies on the model setting that phase
 * before the call returns. Failures are checked from two sides: the sentence in the phase and the
 * log line that carries the same sentence as its reason. Folder cleanup and some log writes may
 * finish after the phase changes, so tests wait for those separately.
 */
#include "InfoPlistFixture.h"
#include "UpdateFailureMessages.h"
#include "UpdateFlowFixture.h"
#include "UpdatePublicKey.h"
#include "UpdateRelaunchWatch.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Kind = UpdatePhase::Kind;

// Every phase the model publishes, in order.
void recordPhases(const UpdateFlowModel &model, QList<UpdatePhase> &phases)
{
    // The model is also the context object, so the connection ends with it. The list is captured
    // by reference and must exist for as long as the model publishes phases.
    QObject::connect(&model, &UpdateFlowModel::phaseChanged, &model, [&] { phases.append(model.phase()); });
}

QStringList logLines(const UpdateFlowFixture &fixture)
{
    return fixture.installer.logLines();
}

} // namespace

// Walks the whole path in one test because each stage needs what the one before it left behind:
// the found manifest, the downloaded package, the installed bundle and finally its backup.
TEST(UpdateFlowModel, RunsOneUpdateFromCheckToRelaunchAttempt)
{
    UpdateFlowFixture fixture;
    // Big enough for several progress reports.
    QRandomGenerator random(44);
    // Random bytes hardly compress, so the zip stays at about 300,000 bytes or more; a repetitive
    // payload would shrink to almost nothing. The fixed seed gives the same bytes in each run. A
    // body of 300,000 bytes contains four whole steps of 65,536, the last ending at 262,144.
    QByteArray noise(300'000, Qt::Uninitialized);
    for (qsizetype i = 0; i < noise.size(); ++i)
        noise[i] = char(random.bounded(256));
    fixture.writePackage([&](FileTreeBuilder &tree) {
        tree.file(QStringLiteral("Mirelune.app/Contents/Resources/data.bin"), noise);
    });
    // Responses are queued in the order the flow asks for them, the manifest first and the package
    // second. Both are queued after `writePackage`, which replaced the manifest and the package
    // bytes.
    fixture.serveManifest();
    fixture.servePackage();
    const std::unique_ptr<UpdateFlowModel> model = fixture.makeModel(true);
    EXPECT_EQ(model->phase(), UpdatePhase::idle());
    EXPECT_EQ(model->versionLine(), QStringLiteral("版本 2.0.0（构建 41）"));
    QList<UpdatePhase> phases;
    // Recording starts before the first action and after the model is made, so the initial idle
    // phase is not in the list.
    recordPhases(*model, phases);

    model->checkForUpdates();
    ASSERT_TRUE(UpdateFlowFixture::settlesAt(*model, Kind::found))
        << ::testing::PrintToString(model->phase());
    EXPECT_EQ(model->phase(), UpdatePhase::found(QStringLiteral("2.1.0"), 42, QStringLiteral("修复与改进")));

    model->downloadAndInstall();
    ASSERT_TRUE(UpdateFlowFixture::settlesAt(*model, Kind::readyToInstall))
        << ::testing::PrintToString(model->phase());
    EXPECT_EQ(model->phase(), UpdatePhase::readyToInstall(QStringLiteral("2.1.0"), 42));
    // The attempt folder has to outlive the download, because the install still needs what is in
    // it.
    EXPECT_EQ(fixture.attemptFolders().size(), 1);

    const qint64 size = fixture.package.size();
    QList<qint64> counts;
    for (const UpdatePhase &phase : phases) {
        if (phase.kind == Kind::downloading) {
            EXPECT_EQ(phase.expected, size);
            counts.append(phase.received);
        }
    }
    // At least three reports, beginning at zero and never falling, show that progress is published
    // during the transfer and not just at its end. The last count is a multiple of 65,536, so
    // reports come at whole steps and not after each 16,384-byte chunk of the transport.
    ASSERT_GE(counts.size(), 3);
    EXPECT_EQ(counts.first(), 0);
    EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end()));
    EXPECT_EQ(counts.last() % 65'536, 0);

    // Both snapshots are taken before the install, since afterwards the same bundle path holds the
    // new build. The old one is needed again further down, to prove that the undo brought back the
    // same content.
    const QMap<QString, QString> newBundle =
        UpdateInstallerFixture::snapshot(fixture.installer.newBundleSource());
    const QMap<QString, QString> oldBundle = UpdateInstallerFixture::snapshot(fixture.installer.currentBundle());
    model->confirmInstall();
    ASSERT_TRUE(UpdateFlowFixture::settlesAt(*model, Kind::installed))
        << ::testing::PrintToString(model->phase());
    EXPECT_EQ(model->phase(), UpdatePhase::installed(QStringLiteral("2.1.0")));
    EXPECT_EQ(model->pendingVersion(), QStringLiteral("2.1.0"));
    EXPECT_EQ(UpdateInstallerFixture::snapshot(fixture.installer.currentBundle()), newBundle);
    // The old bundle stays as the backup until the new build has started.
    EXPECT_EQ(fixture.installer.backupNames().size(), 2);
    // The folder is removed independently of the phase change, so it may still be there for a
    // moment after the model has settled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fixture.attemptFolders().isEmpty(); }, 30'000));
    EXPECT_TRUE(logLines(fixture).isEmpty());
    const QList<HttpsRequest> requests = fixture.transport->requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].url.toString(), UpdateFlowFixture::manifestAddress());
    EXPECT_EQ(requests[1].url.toString(), UpdateFlowFixture::packageAddress());

    // A relaunch that times out: the old bundle is exchanged back, the page says so with the
    // installer's restore sentence, and both events are logged.
    model->relaunch();
    EXPECT_TRUE(model->isRelaunching());
    // While the relaunch waits for its answer, a second relaunch, a check and a reset must have no
    // effect. The single recorded build and the unchanged installed phase prove it; a reset that
    // got through would show idle here.
    model->relaunch();
    model->checkForUpdates();
    model->resetToIdle();
    EXPECT_EQ(fixture.relaunches->builds, QList<qint64>{42});
    EXPECT_EQ(model->phase(), UpdatePhase::installed(QStringLiteral("2.1.0")));
    fixture.relaunches->answer->addResult(UpdateRelaunchFailure::preparationTimedOut);
    // Adding the result is not enough: the awaiting coroutine continues when the promise is
    // finished.
    fixture.relaunches->answer->finish();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->isRelaunching(); }, 30'000));
    EXPECT_TRUE(model->relaunchFailed());
    // The relaunch failure is shown under the install stage, with its reason passed as text into
    // the installer's replace error.
    EXPECT_EQ(model->phase(),
              UpdatePhase::failed(QStringLiteral("安装"),
                                  UpdateFailureMessages::describe(UpdateInstallError::withText(
                                      UpdateInstallError::Kind::replaceFailed, QStringLiteral("preparationTimedOut")))));
    // After the undo no update is pending, the bundle path holds the old content again and no
    // backup is left. The three are checked together, as one without the others would leave the
    // installation and the page in disagreement.
    EXPECT_EQ(model->pendingVersion(), QString());
    EXPECT_EQ(UpdateInstallerFixture::snapshot(fixture.installer.currentBundle()), oldBundle);
    EXPECT_TRUE(fixture.installer.backupNames().isEmpty());
    // The undo's line carries the identity of its record.
    const QStringList lines = logLines(fixture);
    ASSERT_EQ(lines.size(), 2) << lines.join(u'\n').toStdString();
    EXPECT_EQ(lines.at(0), QStringLiteral("2026-12-14T09:30:00Z channel=release target=2.1.0(42) "
                                          "category=relaunch-failed reason=preparationTimedOut"));
    // The identity differs from run to run, so this line is matched by pattern: five groups of
    // uppercase hexadecimal digits, anchored at both ends. The dots and parentheses of the target
    // are escaped to match literally.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^2026-12-14T09:30:00Z channel=release target=2\\.1\\.0\\(42\\) "
                                                  "category=relaunch-failed-restored reason=preparationTimedOut "
                                                  "undo=[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"))
                    .match(lines.at(1))
                    .hasMatch())
        << lines.at(1).toStdString();

    model->resetToIdle();
    EXPECT_EQ(model->phase(), UpdatePhase::idle());
    EXPECT_FALSE(model->relaunchFailed());
    // With the pending update undone there is nothing to reopen, so this call returns without
    // reaching the relauncher and the record still holds one build.
    model->relaunch();
    EXPECT_FALSE(model->isRelaunching());
    EXPECT_EQ(fixture.relaunches->builds.size(), 1);
}

TEST(UpdateFlowModel, AnInstalledUpdateStaysReadyToReopenAfterLaterAndInANewModel)
{
    UpdateFlowFixture fixture;
    fixture.writePackage();
    fixture.serveManifest();
    fixture.servePackage();
    // The running copy's bundle, read once before the update replaces the folder.
    const UpdateFlowServices running = fixture.services();
    // Both models get the same `running` services, so both take themselves for build 41. Calling
    // `fixture.services()` again after the install would read the replaced bundle and describe
    // build 42 instead.
    const auto makeModel = [&] {
        return std::make_unique<UpdateFlowModel>(std::make_unique<ScriptedRelauncher>(fixture.relaunches),
                                                 fixture.logPath(), true, running);
    };
    const std::unique_ptr<UpdateFlowModel> model = makeModel();
    model->checkForUpdates();
    ASSERT_TRUE(UpdateFlowFixture::settlesAt(*model, Kind::found));
    model->downloadAndInstall();
    ASSERT_TRUE(UpdateFlowFixture::settlesAt(*model, Kind::readyToInstall));
    model->confirmInstall();
    ASSERT_TRUE(UpdateFlowFixture::settlesAt(*model, Kind::installed));

    // "稍后": the page goes back to idle, the installed update stays ready and is not offered again.
    model->resetToIdle();
    EXPECT_EQ(model->phase(), UpdatePhase::idle());
    EXPECT_EQ(model->pendingVersion(), QStringLiteral("2.1.0"));
    // The manifest again offers build 42, which is newer than the running build 41. The check
    // still ends up to date, because that build is already installed and waits to be reopened.
    fixture.serveManifest();
    model->checkForUpdates();
    ASSERT_TRUE(UpdateFlowFixture::settlesAt(*model, Kind::upToDate)) << ::testing::PrintToString(model->phase());

    // A page opened later runs the same build and finds the update on disk, not a leftover.
    const std::unique_ptr<UpdateFlowModel> later = makeModel();
    EXPECT_EQ(later->phase(), UpdatePhase::idle());
    EXPECT_EQ(later->versionLine(), QStringLiteral("版本 2.0.0（构建 41）"));
    // The update on disk is looked for on the updater's worker, not while the page is made.
    ASSERT_TRUE(QTest::qWaitFor([&] { return later->pendingVersion() == u"2.1.0"; }));
    later->relaunch();
    EXPECT_TRUE(later->isRelaunching());
    // This model has made no check and no install of its own, so the number 42 can only come from
    // the bundle found on disk.
    EXPECT_EQ(fixture.relaunches->builds, QList<qint64>{42});
    EXPECT_TRUE(logLines(fixture).isEmpty());
    // A child that exited ends the relaunch like a timeout does: the model stops relaunching and
    // the pending version is cleared.
    fixture.relaunches->answer->addResult(UpdateRelaunchFailure::childExited);
    fixture.relaunches->answer->finish();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !later->isRelaunching(); }, 30'000));
    EXPECT_EQ(later->pendingVersion(), QString());
}

// Each row sets up a fixture, queues at most one response and names the phase and log line the
// check must end with. Several rows break more than one rule at once, which pins the order of the
// checks: the signature is judged before build, channel or system version.
TEST(UpdateFlowModel, CheckEndsFoundUpToDateOrFailedWithItsLogLine)
{
    using R = UpdateRejection;
    using NetworkKind = UpdateNetworkError::Kind;
    const QString release = QStringLiteral("release");
    const QString internal = QStringLiteral("internal");
    // The target of a log line when no manifest has been accepted yet: a dash in place of the
    // version, with the installed build 41 in parentheses.
    const QString running = QStringLiteral("-(41)");
    // Changes the manifest and signs the result with the fixture's own key, so that the change
    // itself is judged. Rows that edit `f.manifest` directly keep the old signature and must fail
    // on that.
    const auto signAgain = [](UpdateFlowFixture &f, const std::function<void(UpdateManifest &)> &change) {
        UpdateManifest manifest = f.manifest;
        change(manifest);
        f.manifest = f.signer.signedManifest(manifest);
    };
    const struct
    {
        const char *name;
        std::optional<QString> channel;
        bool withManifestURL;
        std::function<void(UpdateFlowFixture &)> arrange;
        UpdatePhase expected;
        // Channel and target of the one log line, with its category; none when nothing is logged.
        std::optional<std::array<QString, 3>> logged;
    } cases[] = {
        {"a newer build", release, true, [](UpdateFlowFixture &f) { f.serveManifest(); },
         UpdatePhase::found(QStringLiteral("2.1.0"), 42, QStringLiteral("修复与改进")), std::nullopt},
        {"no channel key and an internal manifest", std::nullopt, true,
         [&](UpdateFlowFixture &f) {
             // A bundle without a channel key counts as internal, so an internal manifest is
             // accepted. The later row with the same bundle and a release manifest is refused as a
             // channel mismatch and logged under the internal channel.
             signAgain(f, [](UpdateManifest &m) { m.channel = UpdateChannel::internal; });
             f.serveManifest();
         },
         UpdatePhase::found(QStringLiteral("2.1.0"), 42, QStringLiteral("修复与改进")), std::nullopt},
        {"the same build, signed", release, true,
         [&](UpdateFlowFixture &f) {
             // Build 41 equals the installed one. Being current is a normal outcome, so no log
             // line is expected.
             signAgain(f, [](UpdateManifest &m) { m.build = 41; });
             f.serveManifest();
         },
         UpdatePhase::upToDate(), std::nullopt},
        {"the same build, forged and asking for a newer system", release, true,
         [&](UpdateFlowFixture &f) {
             // The order matters: the manifest is signed with build 41 first, and the system
             // version is changed after that. Neither the equal build nor the system requirement
             // may be reported, as the signature no longer covers the content.
             signAgain(f, [](UpdateManifest &m) { m.build = 41; });
             f.manifest.minSystemVersion = QStringLiteral("99.0");
             f.serveManifest();
         },
         UpdatePhase::failed(QStringLiteral("检查"), UpdateFailureMessages::describe(R{R::SignatureMismatch{}})),
         std::array{release, running, QStringLiteral("manifest-verify-failed")}},
        {"a lower build of another channel under another key", release, true,
         [](UpdateFlowFixture &f) {
             // The build is lower, the channel is different and the key is foreign. Only the
             // signature mismatch may show, which means that nothing else in a manifest is acted
             // on before its signature holds.
             const UpdateManifestSigner other;
             f.manifest.build = 7;
             f.manifest.channel = UpdateChannel::rc;
             f.manifest = other.signedManifest(f.manifest);
             f.serveManifest();
         },
         UpdatePhase::failed(QStringLiteral("检查"), UpdateFailureMessages::describe(R{R::SignatureMismatch{}})),
         std::array{release, running, QStringLiteral("manifest-verify-failed")}},
        {"no manifest address", release, false, [](UpdateFlowFixture &) {},
         UpdatePhase::failed(QStringLiteral("检查"), UpdateFailureMessages::describe(
                                                       UpdateNetworkError::plain(NetworkKind::manifestURLMissing))),
         std::array{release, running, QStringLiteral("manifest-url-invalid")}},
        {"manifest 404", release, true, [](UpdateFlowFixture &f) { f.serveStatus(404); },
         UpdatePhase::failed(QStringLiteral("检查"), UpdateFailureMessages::describe(UpdateNetworkError::withNumber(
                                                       NetworkKind::serverStatus, 404))),
         std::array{release, running, QStringLiteral("manifest-fetch-failed")}},
        {"not a manifest", release, true, [](UpdateFlowFixture &f) { f.serve("{\"schemaVersion\": 1"); },
         UpdatePhase::failed(QStringLiteral("检查"),
                             UpdateFailureMessages::describe(
                                 R{R::MalformedManifest{UpdateManifest::parse("{\"schemaVersion\": 1").error()}})),
         std::array{release, running, QStringLiteral("manifest-verify-failed")}},
        {"no channel key and a release manifest", std::nullopt, true,
         [](UpdateFlowFixture &f) { f.serveManifest(); },
         UpdatePhase::failed(QStringLiteral("检查"),
                             UpdateFailureMessages::describe(R{R::ChannelMismatch{release, internal}})),
         std::array{internal, running, QStringLiteral("manifest-verify-failed")}},
        {"signed by another key", release, true,
         [](UpdateFlowFixture &f) {
             // The content stays as it was and only the key differs, so this row isolates the
             // signature check.
             const UpdateManifestSigner other;
             f.manifest = other.signedManifest(f.manifest);
             f.serveManifest();
         },
         UpdatePhase::failed(QStringLiteral("检查"), UpdateFailureMessages::describe(R{R::SignatureMismatch{}})),
         std::array{release, running, QStringLiteral("manifest-verify-failed")}},
        {"forged to ask for a newer system", release, true,
         [](UpdateFlowFixture &f) {
             // The edit comes after signing, so the demand for version 99.0 must not reach the
             // user as a reason to upgrade the system.
             f.manifest.minSystemVersion = QStringLiteral("99.0");
             f.serveManifest();
         },
         UpdatePhase::failed(QStringLiteral("检查"), UpdateFailureMessages::describe(R{R::SignatureMismatch{}})),
         std::array{release, running, QStringLiteral("manifest-verify-failed")}},
        {"signed and asking for a newer system", release, true,
         [&](UpdateFlowFixture &f) {
             // Here the signature covers the change, so the system check is reached: 15.0 is
             // required and the fixture reports 14.5. Both numbers appear in the rejection.
             signAgain(f, [](UpdateManifest &m) { m.minSystemVersion = QStringLiteral("15.0"); });
             f.serveManifest();
         },
         UpdatePhase::failed(QStringLiteral("检查"), UpdateFailureMessages::describe(R{R::SystemTooOld{
                                                       QStringLiteral("15.0"), QStringLiteral("14.5")}})),
         std::array{release, running, QStringLiteral("manifest-verify-failed")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each row gives it an empty log, its own installation and an empty
        // response queue, so rows can't influence each other.
        UpdateFlowFixture fixture(c.channel, c.withManifestURL);
        c.arrange(fixture);
        const std::unique_ptr<UpdateFlowModel> model = fixture.makeModel();
        model->checkForUpdates();
        // A failed assertion returns from the whole test, so the rows after it do not run. The
        // trace names the row that stopped it.
        ASSERT_TRUE(UpdateFlowFixture::settlesAt(*model, c.expected.kind))
            << ::testing::PrintToString(model->phase());
        EXPECT_EQ(model->phase(), c.expected);
        // The expected reason is the message of the expected phase, which ties the logged sentence
        // to the one shown. A row without a category expects an empty log.
        const QStringList expectedLog = c.logged
                                            ? QStringList{fixture.logLine((*c.logged)[0], (*c.logged)[1],
                                                                          (*c.logged)[2], c.expected.message)}
                                            : QStringList{};
        EXPECT_EQ(logLines(fixture), expectedLog);
        // A check downloads no package, so it must not leave an attempt folder whatever its
        // result.
        EXPECT_TRUE(fixture.attemptFolders().isEmpty());
    }
}

TEST(UpdateFlowModel, FailedCheckAfterAFoundOneNamesTheEarlierManifestAsTarget)
{
    UpdateFlowFixture fixture;
    fixture.serveManifest();
    // The second response is for the second check. Its failure comes while the model still
    // remembers the manifest of the first one.
    fixture.serveStatus(500);
    const std::unique_ptr<UpdateFlowModel> model = fixture.makeModel();
    model->checkForUpdates();
    ASSERT_TRUE(UpdateFlowFixture::settlesAt(*model, Kind::found));
    model->checkForUpdates();
    ASSERT_TRUE(UpdateFlowFixture::settlesAt(*model, Kind::failed));
    const QString message = UpdateFailureMessages::describe(
        UpdateNetworkError::withNumber(UpdateNetworkError::Kind::serverStatus, 500));
    EXPECT_EQ(model->phase(), UpdatePhase::failed(QStringLiteral("检查"), message));
    // The target is 2.1.0(42) from the earlier check, where a first check that fails logs -(41).
    EXPECT_EQ(logLines(fixture),
              QStringList{fixture.logLine(QStringLiteral("release"), QStringLiteral("2.1.0(42)"),
                                          QStringLiteral("manifest-fetch-failed"), message)});
}

// Calls the actions out of order, first on a new model and then after a reset. They fail at once
// without a request or a log line, so the phases are compared without waiting.
TEST(UpdateFlowModel, ActionsWithoutTheEarlierStepsDataFailUnlogged)
{
    UpdateFlowFixture fixture;
    const std::unique_ptr<UpdateFlowModel> model = fixture.makeModel();
    model->relaunch();
    EXPECT_FALSE(model->isRelaunching());
    model->downloadAndInstall();
    EXPECT_EQ(model->phase(),
              UpdatePhase::failed(QStringLiteral("下载"), QStringLiteral("更新信息缺失，请重新检查更新。")));
    model->confirmInstall();
    EXPECT_EQ(model->phase(),
              UpdatePhase::failed(QStringLiteral("安装"), QStringLiteral("更新文件缺失，请重新检查更新。")));

    // Cancelling the confirmation forgets the download and its folder.
    fixture.serveManifest();
    fixture.servePackage();
    model->checkForUpdates();
    ASSERT_TRUE(UpdateFlowFixture::settlesAt(*model, Kind::found));
    model->downloadAndInstall();
    ASSERT_TRUE(UpdateFlowFixture::settlesAt(*model, Kind::readyToInstall));
    // The reset returns to idle at once, while the removal of the folder is waited for.
    model->resetToIdle();
    EXPECT_EQ(model->phase(), UpdatePhase::idle());
    ASSERT_TRUE(QTest::qWaitFor([&] { return fixture.attemptFolders().isEmpty(); }, 30'000));
    model->confirmInstall();
    EXPECT_EQ(model->phase(),
              UpdatePhase::failed(QStringLiteral("安装"), QStringLiteral("更新文件缺失，请重新检查更新。")));
    // The reset also forgot the found manifest, so a download needs a new check first, just as on
    // a new model.
    model->downloadAndInstall();
    EXPECT_EQ(model->phase(),
              UpdatePhase::failed(QStringLiteral("下载"), QStringLiteral("更新信息缺失，请重新检查更新。")));
    model->relaunch();
    EXPECT_TRUE(logLines(fixture).isEmpty());
    // The two requests belong to the one complete check and download in the middle; the refused
    // actions sent none.
    EXPECT_EQ(fixture.transport->requests().size(), 2);
    EXPECT_TRUE(fixture.relaunches->builds.isEmpty());
}

TEST(UpdateFlowModel, IgnoresActionsWhileOneRuns)
{
    // Each response is held until the actions have been tried, so that the check and the download
    // are still running then: a response the transport had already given could let an action end
    // before the call that started it returns.
    UpdateFlowFixture fixture;
    const auto manifestHeld = std::make_shared<ScriptedHttpsTransport::Gate>();
    const auto packageHeld = std::make_shared<ScriptedHttpsTransport::Gate>();
    // Each gate belongs to one response, so the check can be released while the package is still
    // held back.
    fixture.serveManifest(manifestHeld);
    fixture.servePackage(packageHeld);
    const std::unique_ptr<UpdateFlowModel> model = fixture.makeModel();
    QList<UpdatePhase> phases;
    recordPhases(*model, phases);
    model->checkForUpdates();
    EXPECT_TRUE(model->isBusy());
    // None of these four calls may start work, queue it for later or change the phase. A reset
    // that took effect would be visible as idle in the next comparison.
    model->checkForUpdates();
    model->downloadAndInstall();
    model->confirmInstall();
    model->resetToIdle();
    EXPECT_EQ(model->phase(), UpdatePhase::checking());
    manifestHeld->open();
    ASSERT_TRUE(UpdateFlowFixture::settlesAt(*model, Kind::found));

    model->downloadAndInstall();
    EXPECT_TRUE(model->isBusy());
    // The same four calls are tried during the download. Their lack of effect is proved below by
    // the recorded phases and by the request count, which would exceed two if one of them had
    // started something.
    model->checkForUpdates();
    model->downloadAndInstall();
    model->confirmInstall();
    model->resetToIdle();
    packageHeld->open();
    ASSERT_TRUE(UpdateFlowFixture::settlesAt(*model, Kind::readyToInstall));
    QList<Kind> kinds;
    for (const UpdatePhase &phase : phases) {
        // Neighbouring phases of one kind are merged, because a download publishes one phase per
        // progress report. Checking, found, downloading at 0, downloading at 65,536 and ready
        // would become four kinds.
        if (kinds.isEmpty() || kinds.last() != phase.kind)
            kinds.append(phase.kind);
    }
    // An action that slipped through would add a kind, such as idle from a reset or failed from an
    // early install.
    EXPECT_EQ(kinds, (QList<Kind>{Kind::checking, Kind::found, Kind::downloading, Kind::readyToInstall}));
    EXPECT_EQ(fixture.transport->requests().size(), 2);
    EXPECT_TRUE(logLines(fixture).isEmpty());
}

// Each row makes one step fail, either in the download or in the install. Whatever the step, the
// installed bundle must equal its earlier snapshot, no backup may remain and the staging root must
// end up empty.
TEST(UpdateFlowModel, FailedDownloadOrInstallLeavesTheOldBundleAndNoAttemptFolder)
{
    using NetworkKind = UpdateNetworkError::Kind;
    const QString download = QStringLiteral("下载");
    const QString install = QStringLiteral("安装");
    const auto nothing = [](UpdateFlowFixture &, UpdateFlowServices &) {};
    const auto serve = [](UpdateFlowFixture &f) { f.servePackage(); };
    const struct
    {
        const char *name;
        // Prepares the package and services; the manifest is served after it.
        std::function<void(UpdateFlowFixture &, UpdateFlowServices &)> arrange;
        // Answers the package request.
        std::function<void(UpdateFlowFixture &)> respond;
        // Also selects the path through the loop below: a row of the install stage must first
        // reach the ready phase, and a row of the download stage must fail before it.
        QString stage;
        // The installer's own categories first, the flow's last.
        QStringList categories;
        // The shown sentence, when the case decides it.
        std::optional<QString> message;
    } cases[] = {
        {"package 404",
         nothing,
         [](UpdateFlowFixture &f) { f.serveStatus(404); },
         download,
         {QStringLiteral("package-download-failed")},
         UpdateFailureMessages::describe(UpdateNetworkError::withNumber(NetworkKind::serverStatus, 404))},
        {"package truncated",
         nothing,
         [](UpdateFlowFixture &f) { f.serve(f.package.left(f.package.size() - 10)); },
         download,
         {QStringLiteral("package-download-failed")},
         std::nullopt},
        {"one byte changed",
         nothing,
         [](UpdateFlowFixture &f) {
             QByteArray changed = f.package;
             // The exclusive or flips one bit, so the byte is certain to differ while the length
             // stays the same. The size therefore still agrees with the manifest and the hash has
             // to catch the change, unlike in the truncated row, which ends as a failed download.
             changed[changed.size() / 2] = char(changed[changed.size() / 2] ^ 0x20);
             f.serve(changed);
         },
         download,
         {QStringLiteral("package-verify-failed")},
         UpdateFailureMessages::describe(UpdateRejection{UpdateRejection::PackageHashMismatch{}})},
        {"no attempt folder can be made",
         [](UpdateFlowFixture &f, UpdateFlowServices &) {
             // A plain file takes the place of the staging root, so no folder can be created below
             // it. The final emptiness check still holds, since a file has no entries to list.
             QDir(f.stagingRoot()).removeRecursively();
             QFile blocker(f.stagingRoot());
             ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
         },
         serve,
         download,
         {QStringLiteral("staging-create-failed")},
         std::nullopt},
        {"a bundle of another build",
         [](UpdateFlowFixture &f, UpdateFlowServices &) {
             // The bundle says build 43 while the manifest says 42. `writePackage` signs the new
             // zip with its true hash and size, so the download is accepted and the contradiction
             // surfaces at the install.
             const QByteArray info = InfoPlistFixture::strings(
                 {{QStringLiteral("CFBundleIdentifier"), QStringLiteral("app.mirelune.Mirelune")},
                  {QStringLiteral("CFBundleExecutable"), QStringLiteral("Mirelune")},
                  {QStringLiteral("CFBundleVersion"), QStringLiteral("43")}},
                 false);
             f.writePackage([&](FileTreeBuilder &tree) {
                 tree.file(QStringLiteral("Mirelune.app/Contents/Info.plist"), info);
             });
         },
         serve,
         install,
         {QStringLiteral("trust-gate-rejected"), QStringLiteral("install-failed")},
         std::nullopt},
        {"staging on another mount",
         [](UpdateFlowFixture &f, UpdateFlowServices &s) {
             const QString applications = f.installer.applications();
             // Paths below the applications folder report one volume and other paths a second one,
             // so staging and installed bundle appear to lie on different mounts. The folder is
             // captured by value because the function is called after this lambda has returned.
             s.install.volumeIdentifier = [applications](const QString &path) {
                 return std::optional<QString>(path.startsWith(applications) ? QStringLiteral("VOLUME-A")
                                                                             : QStringLiteral("VOLUME-B"));
             };
         },
         serve,
         install,
         {QStringLiteral("cross-volume-refused"), QStringLiteral("install-failed")},
         std::nullopt},
        {"the journal writer throws",
         [](UpdateFlowFixture &, UpdateFlowServices &s) {
             // The installer's error is thrown from inside the hook, so the row also shows that an
             // exception ends in a failed phase with its log lines and does not escape the model.
             s.install.journalWriter = [](const QString &, const UpdateBackupJournal &) {
                 throw UpdateInstallError::plain(UpdateInstallError::Kind::journalWriteFailed);
             };
         },
         serve,
         install,
         {QStringLiteral("journal-write-failed"), QStringLiteral("install-failed")},
         std::nullopt},
        {"the exchange fails",
         [](UpdateFlowFixture &, UpdateFlowServices &s) {
             // This hook reports its failure by returning a system error, not by throwing. It
             // moves nothing, so the old bundle is still in place when the installer handles the
             // error.
             s.install.exchange = [](const QString &, const QString &) {
                 return std::optional<SystemError>(SystemError::fromErrno(EXDEV));
             };
         },
         serve,
         install,
         {QStringLiteral("replace-failed-restored"), QStringLiteral("install-failed")},
         std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        UpdateFlowFixture fixture;
        // The services are built first so that a row can replace hooks in them. The manifest is
        // queued after `arrange`, because a row that packages again also replaces the signed
        // manifest.
        UpdateFlowServices services = fixture.services();
        c.arrange(fixture, services);
        fixture.serveManifest();
        c.respond(fixture);
        const QMap<QString, QString> before =
            UpdateInstallerFixture::snapshot(fixture.installer.currentBundle());
        const std::unique_ptr<UpdateFlowModel> model = fixture.makeModel(std::move(services));
        model->checkForUpdates();
        ASSERT_TRUE(UpdateFlowFixture::settlesAt(*model, Kind::found));
        model->downloadAndInstall();
        if (c.stage == install) {
            ASSERT_TRUE(UpdateFlowFixture::settlesAt(*model, Kind::readyToInstall))
                << ::testing::PrintToString(model->phase());
            model->confirmInstall();
            // The installing phase is published before `confirmInstall` returns, so it can be
            // compared without a wait.
            EXPECT_EQ(model->phase(), UpdatePhase::installing());
        }
        ASSERT_TRUE(UpdateFlowFixture::settlesAt(*model, Kind::failed));
        const UpdatePhase phase = model->phase();
        EXPECT_EQ(phase.stage, c.stage);
        if (c.message) {
            EXPECT_EQ(phase.message, *c.message);
        }
        EXPECT_EQ(fixture.installer.logCategories(), c.categories);
        // The flow's own line comes last: with two categories it is at index 1, with one at index
        // 0. `value` returns an empty string for a missing index, so a short log fails the
        // comparison and does not crash the test.
        EXPECT_EQ(logLines(fixture).value(c.categories.size() - 1),
                  fixture.logLine(QStringLiteral("release"), QStringLiteral("2.1.0(42)"), c.categories.last(),
                                  phase.message));
        EXPECT_EQ(UpdateInstallerFixture::snapshot(fixture.installer.currentBundle()), before);
        EXPECT_EQ(fixture.installer.backupNames(), QStringList{});
        EXPECT_TRUE(QTest::qWaitFor([&] { return QDir(fixture.stagingRoot()).isEmpty(); }, 30'000))
            << fixture.attemptFolders().join(u' ').toStdString();
    }
}

TEST(UpdateFlowModel, ReportsBackupsLeftBesideTheInstalledBundle)
{
    UpdateFlowFixture fixture;
    const QString backup = QStringLiteral("Mirelune.app.backup-8E3B");
    ASSERT_TRUE(QDir(fixture.installer.applications()).mkdir(backup));
    // Without the inspection flag the leftover is neither shown nor logged, although it is already
    // on disk.
    EXPECT_EQ(fixture.makeModel(false)->phase(), UpdatePhase::idle());
    EXPECT_TRUE(logLines(fixture).isEmpty());
    // Looked for on the updater's worker, never on the calling thread.
    const std::unique_ptr<UpdateFlowModel> inspecting = fixture.makeModel(true);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return inspecting->phase() == UpdatePhase::residueNotice(1, {backup}); }, 30'000));
    EXPECT_EQ(fixture.installer.logLines().size(), 1);
    // The notice only reports: the folder must still be there afterwards.
    EXPECT_TRUE(QDir(fixture.installer.applications() + u'/' + backup).exists());

    // Without a bundle around the executable nothing is looked for, not even beside the working folder.
    const QString previous = QDir::currentPath();
    // The working folder is set to the one that holds the leftover, so a lookup that fell back to
    // relative paths would find it. It is shared by the whole process and is therefore put back
    // once the model has been made.
    ASSERT_TRUE(QDir::setCurrent(fixture.installer.applications()));
    UpdateFlowServices unbundled = fixture.services();
    unbundled.bundle = ApplicationBundle();
    const UpdateFlowModel model(std::make_unique<ScriptedRelauncher>(fixture.relaunches), fixture.logPath(),
                                true, unbundled);
    QDir::setCurrent(previous);
    EXPECT_EQ(model.phase(), UpdatePhase::idle());
    // The count is still the one line logged by the inspecting model above.
    EXPECT_EQ(fixture.installer.logLines().size(), 1);
}

TEST(UpdateFlowModel, ADownloadWhosePageHasGoneFinishesAndClearsItsFolder)
{
    // Runs both endings, a complete package and a 404, since each has to clear the attempt folder
    // with no model left to ask for it.
    for (const bool served : {true, false}) {
        SCOPED_TRACE(served ? "downloaded" : "refused");
        UpdateFlowFixture fixture;
        fixture.serveManifest();
        if (served)
            fixture.servePackage();
        else
            fixture.serveStatus(404);
        std::unique_ptr<UpdateFlowModel> model = fixture.makeModel();
        model->checkForUpdates();
        ASSERT_TRUE(UpdateFlowFixture::settlesAt(*model, Kind::found));
        model->downloadAndInstall();
        // Destroys the model right after the download was started. No phase can be observed from
        // here on, so the test follows the transport, the staging root and the log instead.
        model.reset();
        // This wait comes first because the staging root may also be empty before the download has
        // made its folder.
        ASSERT_TRUE(QTest::qWaitFor([&] { return fixture.transport->requests().size() == 2; }, 30'000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return QDir(fixture.stagingRoot()).isEmpty(); }, 30'000));
        // Log lines are written on the updater's worker, which may finish after the folder is gone.
        EXPECT_TRUE(QTest::qWaitFor([&] { return logLines(fixture).size() == (served ? 0 : 1); }, 30'000))
            << logLines(fixture).size();
    }
}

TEST(UpdateFlowModel, MakesTheLogFolderBeforeAnActionLogs)
{
    // A fresh account has no application data folder yet: the check's failure and the installer's
    // own lines must still be written.
    const struct
    {
        const char *name;
        std::function<void(UpdateFlowFixture &, UpdateFlowServices &)> arrange;
        Kind settles;
        QStringList categories;
    } cases[] = {
        {"a failed check",
         [](UpdateFlowFixture &f, UpdateFlowServices &) { f.serveStatus(404); },
         Kind::failed,
         {QStringLiteral("manifest-fetch-failed")}},
        {"an install on another mount",
         [](UpdateFlowFixture &f, UpdateFlowServices &s) {
             f.serveManifest();
             f.servePackage();
             // Separates the applications folder from everything else by volume, which makes the
             // installer refuse and write a line of its own ahead of the flow's line.
             const QString applications = f.installer.applications();
             s.install.volumeIdentifier = [applications](const QString &path) {
                 return std::optional<QString>(path.startsWith(applications) ? QStringLiteral("VOLUME-A")
                                                                             : QStringLiteral("VOLUME-B"));
             };
         },
         Kind::failed,
         {QStringLiteral("cross-volume-refused"), QStringLiteral("install-failed")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        UpdateFlowFixture fixture;
        UpdateFlowServices services = fixture.services();
        c.arrange(fixture, services);
        // Unlike the fixture's own log path, this one lies in a folder that does not exist yet.
        // The assertion below confirms that before the model runs, as the test would prove nothing
        // otherwise.
        const QString logPath = fixture.installer.root() + u"/Support/Mirelune/update-rollback.log";
        ASSERT_FALSE(QFileInfo::exists(QFileInfo(logPath).path()));
        UpdateFlowModel model(std::make_unique<ScriptedRelauncher>(fixture.relaunches), logPath, false,
                              std::move(services));
        model.checkForUpdates();
        // The number of categories chooses the path: a row with one fails at the check, and a row
        // with two has to pass through download and install to get both lines.
        if (c.categories.size() > 1) {
            ASSERT_TRUE(UpdateFlowFixture::settlesAt(model, Kind::found));
            model.downloadAndInstall();
            ASSERT_TRUE(UpdateFlowFixture::settlesAt(model, Kind::readyToInstall));
            model.confirmInstall();
        }
        ASSERT_TRUE(UpdateFlowFixture::settlesAt(model, c.settles));
        // Read directly, because the log is not at the fixture's usual path here.
        QFile log(logPath);
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
        QStringList categories;
        // Takes the text after " category=" and cuts it at the next space:
        // "category=install-failed reason=..." gives "install-failed". This relies on category
        // names having no spaces.
        for (const QString &line : lines)
            categories.append(line.section(u" category="_qs, 1).section(u' ', 0, 0));
        EXPECT_EQ(categories, c.categories);
    }
}

// A start of the old build by the relaunch watch, after it undid an update, says so on the first
// page only.
TEST(UpdateFlowModel, TheFirstPageAfterTheWatchUndidAnUpdateSaysTheOldVersionWasRestored)
{
    UpdateFlowFixture fixture;
    // The note is not tied to a fixture or a model, so it has to be made before the first model is
    // constructed.
    UpdateRelaunchWatch::noteRestoredStart();
    const std::unique_ptr<UpdateFlowModel> first = fixture.makeModel();
    // The failed phase is there as soon as the model exists; no action and no wait is needed.
    EXPECT_EQ(first->phase().kind, UpdatePhase::Kind::failed);
    EXPECT_EQ(first->message(), u"替换失败，已自动恢复当前版本。"_qs);
    // Making the first model used up the note, so a second one with the same services starts idle.
    // The same keeps the note from reaching models made later in this process.
    const std::unique_ptr<UpdateFlowModel> later = fixture.makeModel();
    EXPECT_EQ(later->phase().kind, UpdatePhase::Kind::idle);
}
