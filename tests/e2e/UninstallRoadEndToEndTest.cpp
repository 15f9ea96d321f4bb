/*
 * Takes generated applications through the uninstaller in the real window, from the scan to the
 * state after the move. The first test ticks two of three leftovers, exports the plan, uninstalls,
 * and then compares the trash, the disk, the recheck and the history with what was ticked. The
 * second does the same with an application whose process is running, where the bundle and its
 * ticked leftover must both stay. Bundles and leftovers have to be on disk before scanAndSelect,
 * as the scan is what finds them.
 */
#include "UninstallerWindowFixture.h"

#include "AppNavigationState.h"
#include "FakeApplicationBuilder.h"
#include "QmlTestHarness.h"
#include "TestPictures.h"
#include "TrashTool.h"
#include "UninstallerViewModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The identifier goes into the bundle's info and into the names of its leftover folders; this
// shared name links the two for the scan.
const QString viewerIdentifier = QStringLiteral("org.fixture.fakeviewer");
const QString busyIdentifier = QStringLiteral("org.fixture.busytool");

// Adds nothing to its base; it gives these tests a suite name of their own.
class UninstallRoadEndToEndTest : public UninstallerWindowFixture
{
};

TEST_F(UninstallRoadEndToEndTest, ScanExportConfirmAndRecheckMovesTheBundleAndTheTwoTickedLeftovers)
{
    FileTreeBuilder applications(m_home.locations().userApplicationsDirectory());
    FakeApplicationBuilder viewer(applications, u"Fake Viewer.app"_qs);
    viewer.standardInfo(viewerIdentifier, u"Fake Viewer"_qs).executable(u"FakeViewer"_qs);
    FileTreeBuilder places(m_home.locations().libraryDirectory());
    places.fileOfSize(u"Caches/"_qs + viewerIdentifier + u"/cache.db", 40'000)
        .fileOfSize(u"Logs/"_qs + viewerIdentifier + u"/run.log", 20'000)
        .fileOfSize(u"Application Support/"_qs + viewerIdentifier + u"/store.json", 10'000);
    const QString cache = library(u"Caches/"_qs + viewerIdentifier);
    const QString logs = library(u"Logs/"_qs + viewerIdentifier);
    // The one leftover folder that is never ticked: it must survive the uninstall and turn up
    // again in the recheck.
    const QString support = library(u"Application Support/"_qs + viewerIdentifier);
    const QString agent = library(u"LaunchAgents/"_qs + viewerIdentifier + u".plist");
    // A launch agent labelled with the viewer's identifier. It is not among the leftovers offered
    // for ticking, but the recheck reports it as an association.
    places.file(u"LaunchAgents/"_qs + viewerIdentifier + u".plist",
                QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                           "<key>Label</key><string>") +
                    viewerIdentifier.toUtf8() +
                    QByteArray("</string><key>Program</key><string>/usr/bin/true</string></dict></plist>\n"));

    scanAndSelect(u"Fake Viewer"_qs);
    // Cache, logs and application support make three; the launch agent is not counted.
    ASSERT_EQ(model()->residues().size(), 3);
    tickLeftover(cache);
    tickLeftover(logs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model()->selectedResidueCount() == 2; }));
    savePicture(u"e2e-uninstall-3-ticked.png"_qs);

    const QString planFile = m_home.path() + u"/uninstall-plan.txt";
    exportPlanTo(planFile);
    QObject *presenter = page()->property("presenter").value<QObject *>();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return presenter->property("exportFeedbackKind").toString() == u"success"; }));
    ASSERT_TRUE(waitForItem("exportFeedbackLine"));
    EXPECT_EQ(itemIn("exportFeedbackLine", "exportFeedbackMessage")->property("text").toString(),
              u"卸载计划已导出。残留选择、忽略规则和执行状态均未改变。");
    QFile plan(planFile);
    ASSERT_TRUE(plan.open(QIODevice::ReadOnly));
    const QString planText = QString::fromUtf8(plan.readAll());
    // The plan has to name what would be moved: the bundle and the two ticked folders.
    for (const QString &path : {viewer.path(), cache, logs})
        EXPECT_TRUE(planText.contains(path)) << path.toStdString();
    EXPECT_EQ(model()->selectedResidueCount(), 2) << "exporting changes no selection";
    savePicture(u"e2e-uninstall-4-exported.png"_qs);

    confirmUninstall();
    savePicture(u"e2e-uninstall-5-completed.png"_qs);
    const QString trashList = QStandardPaths::findExecutable(u"trash-list"_qs);
    ASSERT_FALSE(trashList.isEmpty()) << "trash-cli is missing; run scripts/setup";
    const QString listing = runTrashTool(trashList, {});
    // Each path must close a line of the listing, so the folders themselves were moved and not
    // just files inside them.
    for (const QString &path : {viewer.path(), cache, logs})
        EXPECT_TRUE(listing.contains(u' ' + path + u'\n')) << listing.toStdString();
    EXPECT_FALSE(listing.contains(support)) << listing.toStdString();
    EXPECT_TRUE(QFileInfo::exists(support + u"/store.json"));
    EXPECT_TRUE(QFileInfo::exists(agent));

    ASSERT_TRUE(waitForItem("recheckRun"));
    reveal(item("recheckRun"));
    click(item("recheckRun"));
    // The recheck delivers its report later, so it is read only after this wait has seen a value.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model()->postUninstallRecheck().has_value(); }, 30000));
    ASSERT_TRUE(waitForItem("recheckResult"));
    const UninstallRecheckReport &recheck = *model()->postUninstallRecheck();
    // One entry of each kind: the unticked support folder as a leftover and the agent as an
    // association. The moved cache and logs must no longer be reported.
    ASSERT_EQ(recheck.foundResidueEntries.size(), 1);
    EXPECT_EQ(recheck.foundResidueEntries[0].path, support);
    ASSERT_EQ(recheck.foundAssociationEntries.size(), 1);
    EXPECT_EQ(recheck.foundAssociationEntries[0].path, agent);
    // Where the page stands after the recheck grew it depends on the moments it passed through: the
    // picture shows the result brought into view.
    reveal(item("recheckResult"));
    savePicture(u"e2e-uninstall-6-recheck.png"_qs);

    click(item("operationHistoryEntry"));
    ASSERT_TRUE(waitForItem("recordRow"));
    // The row's model data is read as a map, and its accessible name must mention the uninstalled
    // application.
    const QString recordName =
        item("recordRow")->property("modelData").toMap().value(u"accessibleName"_qs).toString();
    EXPECT_TRUE(recordName.contains(u"Fake Viewer")) << recordName.toStdString();
    savePicture(u"e2e-uninstall-7-history.png"_qs);

    // Coming back starts the section again at its introduction with a new model.
    m_app->navigation()->request(AppSection::uninstaller);
    ASSERT_TRUE(waitForItem("startApplicationScanButton"));
    EXPECT_EQ(sectionKey(), u"introduction");
    // The search field must be empty too, so nothing of the earlier visit is carried over.
    EXPECT_EQ(page()->property("searchText").toString(), QString());
    savePicture(u"e2e-uninstall-8-back.png"_qs);
}

TEST_F(UninstallRoadEndToEndTest, ARunningApplicationKeepsItsBundleAndOffersTheWayBack)
{
    FileTreeBuilder applications(m_home.locations().userApplicationsDirectory());
    FakeApplicationBuilder busy(applications, u"Busy Tool.app"_qs);
    busy.standardInfo(busyIdentifier, u"Busy Tool"_qs);
    const QString executable = busy.path(u"Contents/MacOS/BusyTool"_qs);
    // QFile::copy does not create missing folders, so Contents/MacOS has to exist first.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(executable).path()));
    // A real program is copied into the bundle, so that the running process has its executable
    // inside the application under test.
    ASSERT_TRUE(QFile::copy(u"/bin/sleep"_qs, executable));
    // The mode rwxr-xr-x is set explicitly, so the copy can be started whatever permissions it
    // received.
    ASSERT_TRUE(QFile::setPermissions(executable, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                      QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                                      QFile::ExeOther));
    FileTreeBuilder(m_home.locations().libraryDirectory())
        .fileOfSize(u"Caches/"_qs + busyIdentifier + u"/cache.db", 10'000);
    QProcess running;
    // Sleeps for 600 seconds, longer than the steps below should take, and is started before the
    // scan so that the application is running throughout.
    running.start(executable, {u"600"_qs});
    ASSERT_TRUE(running.waitForStarted());

    scanAndSelect(u"Busy Tool"_qs);
    tickLeftover(library(u"Caches/"_qs + busyIdentifier));
    confirmUninstall();
    EXPECT_FALSE(model()->lastExecutionReport()->applicationMoved);
    EXPECT_TRUE(QFileInfo::exists(busy.path()));
    // The leftover was ticked and still stays: when the bundle cannot be moved, its leftovers are
    // not moved either.
    EXPECT_TRUE(QFileInfo::exists(library(u"Caches/"_qs + busyIdentifier)));
    QQuickItem *back =
        QmlTestHarness::findItem(item("uninstallCompletionCard"), u"uninstallCompletionReturn"_qs);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->isVisible());
    EXPECT_EQ(back->property("text").toString(), u"返回所选应用");
    // The panel exists but is hidden, as there is no completed uninstall to recheck.
    EXPECT_FALSE(item("uninstallRecheckPanel")->isVisible());
    savePicture(u"e2e-uninstall-running-kept.png"_qs);

    reveal(back);
    click(back);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sectionKey() == u"browser"; }));
    // Ended only after the way back has been checked; the wait lets the process finish before its
    // QProcess object is destroyed.
    running.kill();
    running.waitForFinished();

    // Leaving the section discards the screen together with its model.
    const QPointer<UninstallerViewModel> discarded = model();
    m_app->navigation()->request(AppSection::overview);
    EXPECT_TRUE(QTest::qWaitFor([&] { return discarded.isNull(); }));
    ASSERT_TRUE(waitForItem("dashboardView"));
    savePicture(u"e2e-uninstall-running-left.png"_qs);
}

} // namespace
