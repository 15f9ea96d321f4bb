#include "UpdateFailureMessages.h"
#include "UpdateFlowFixture.h"
#include "UpdatePublicKey.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Kind = UpdatePhase::Kind;

// Every phase the model publishes, in order.
void recordPhases(const UpdateFlowModel &model, QList<UpdatePhase> &phases)
{
    QObject::connect(&model, &UpdateFlowModel::phaseChanged, &model, [&] { phases.append(model.phase()); });
}

QStringList logLines(const UpdateFlowFixture &fixture)
{
    return fixture.installer.logLines();
}

} // namespace

TEST(UpdateFlowModel, RunsOneUpdateFromCheckToRelaunchAttempt)
{
    UpdateFlowFixture fixture;
    // Big enough for several progress reports.
    QRandomGenerator random(44);
    QByteArray noise(300'000, Qt::Uninitialized);
    for (qsizetype i = 0; i < noise.size(); ++i)
        noise[i] = char(random.bounded(256));
    fixture.writePackage([&](FileTreeBuilder &tree) {
        tree.file(QStringLiteral("Mirelune.app/Contents/Resources/data.bin"), noise);
    });
    fixture.serveManifest();
    fixture.servePackage();
    const std::unique_ptr<UpdateFlowModel> model = fixture.makeModel(true);
    EXPECT_EQ(model->phase(), UpdatePhase::idle());
    EXPECT_EQ(model->versionLine(), QStringLiteral("版本 2.0.0（构建 41）"));
    QList<UpdatePhase> phases;
    recordPhases(*model, phases);

    model->checkForUpdates();
    ASSERT_TRUE(UpdateFlowFixture::settlesAt(*model, Kind::found))
        << ::testing::PrintToString(model->phase());
    EXPECT_EQ(model->phase(), UpdatePhase::found(QStringLiteral("2.1.0"), 42, QStringLiteral("修复与改进")));

    model->downloadAndInstall();
    ASSERT_TRUE(UpdateFlowFixture::settlesAt(*model, Kind::readyToInstall))
        << ::testing::PrintToString(model->phase());
    EXPECT_EQ(model->phase(), UpdatePhase::readyToInstall(QStringLiteral("2.1.0"), 42));
    EXPECT_EQ(fixture.attemptFolders().size(), 1);

    const qint64 size = fixture.package.size();
    QList<qint64> counts;
    for (const UpdatePhase &phase : phases) {
        if (phase.kind == Kind::downloading) {
            EXPECT_EQ(phase.expected, size);
            counts.append(phase.received);
        }
    }
    ASSERT_GE(counts.size(), 3);
    EXPECT_EQ(counts.first(), 0);
    EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end()));
    EXPECT_EQ(counts.last() % 65'536, 0);

    const QMap<QString, QString> newBundle =
        UpdateInstallerFixture::snapshot(fixture.installer.newBundleSource());
    model->confirmInstall();
    ASSERT_TRUE(UpdateFlowFixture::settlesAt(*model, Kind::installed))
        << ::testing::PrintToString(model->phase());
    EXPECT_EQ(model->phase(), UpdatePhase::installed(QStringLiteral("2.1.0")));
    EXPECT_EQ(UpdateInstallerFixture::snapshot(fixture.installer.currentBundle()), newBundle);
    EXPECT_TRUE(fixture.installer.backupNames().isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return fixture.attemptFolders().isEmpty(); }, 30'000));
    EXPECT_TRUE(logLines(fixture).isEmpty());
    const QList<HttpsRequest> requests = fixture.transport->requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].url.toString(), UpdateFlowFixture::manifestAddress());
    EXPECT_EQ(requests[1].url.toString(), UpdateFlowFixture::packageAddress());

    // A relaunch that times out: the phase stays, the flag says so, and one line is logged.
    model->relaunch();
    EXPECT_TRUE(model->isRelaunching());
    model->relaunch();
    model->checkForUpdates();
    model->resetToIdle();
    EXPECT_EQ(fixture.relaunches->builds, QList<qint64>{42});
    EXPECT_EQ(model->phase(), UpdatePhase::installed(QStringLiteral("2.1.0")));
    fixture.relaunches->answer->addResult(UpdateRelaunchFailure::preparationTimedOut);
    fixture.relaunches->answer->finish();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->isRelaunching(); }, 30'000));
    EXPECT_TRUE(model->relaunchFailed());
    EXPECT_EQ(model->phase(), UpdatePhase::installed(QStringLiteral("2.1.0")));
    EXPECT_EQ(logLines(fixture),
              QStringList{QStringLiteral("2026-12-14T09:30:00Z channel=release target=2.1.0(42) "
                                         "category=relaunch-failed reason=preparationTimedOut")});

    model->resetToIdle();
    EXPECT_EQ(model->phase(), UpdatePhase::idle());
    EXPECT_FALSE(model->relaunchFailed());
    model->relaunch();
    EXPECT_FALSE(model->isRelaunching());
    EXPECT_EQ(fixture.relaunches->builds.size(), 1);
}
