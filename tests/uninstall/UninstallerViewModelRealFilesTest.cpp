/*
 * Runs one uninstall from scan to recheck against real files in a temporary home, with no latched
 * doubles. Only the history and the ignore rules stay in memory. Since the work runs at its own
 * pace, each stage waits up to 20 seconds for the model's state before the next one starts, and
 * then compares that state with the disk.
 */
#include "IgnoreListStore.h"
#include "InMemoryIgnoreRuleRepository.h"
#include "InMemoryUninstallHistoryStore.h"
#include "TemporaryHome.h"
#include "UninstallExecutionFixture.h"
#include "UninstallerViewModel.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Model = UninstallerViewModel;

// The whole road over a temporary home with the live scanners, executor, probe and Trash: the scan
// finds the fake application and its three leftovers, two are ticked, the bundle and those two go
// to the home's Trash with a verified receipt and a record, and the recheck finds the third.
TEST(UninstallerViewModelRealFilesTest, ScansUninstallsIntoTheTrashAndRechecksWhatIsLeft)
{
    // Declared first and so destroyed last, after the model that works on its files.
    TemporaryHome home;
    StandardLocations locations = home.locations();
    const QString systemApplications = home.path() + u"/SystemApplications";
    ASSERT_TRUE(QDir().mkpath(systemApplications));
    // Points the system folder into the temporary home, so applications installed on the machine
    // do not disturb the count of one below. It must precede the copy of locations into the
    // services.
    locations.setSystemApplicationsDirectory(systemApplications);
    const UninstallExecutionFixture::FixtureApplication made =
        UninstallExecutionFixture::makeApplication(locations, 3);

    auto history = std::make_shared<InMemoryUninstallHistoryStore>();
    IgnoreListStore ignoreList(std::make_shared<InMemoryIgnoreRuleRepository>());
    UninstallerServices services;
    services.locations = locations;
    Model model(history, ignoreList, services);

    model.startScan(std::nullopt);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The footprint report is awaited along with both scans, because it is dereferenced
            // below.
            return model.residuePhase() == Model::ResiduePhase::completed &&
                   model.associationPhase() == Model::AssociationPhase::completed && model.footprintReport();
        },
        20000));
    ASSERT_EQ(model.applications().size(), 1);
    EXPECT_EQ(model.selectedApplication()->path, made.bundlePath);
    EXPECT_EQ(model.footprintReport()->completeness, AppFootprintCompleteness::complete());
    // A copy, so the three paths stay available after the uninstall changes what the model lists.
    const QList<AppResidueCandidate> leftovers = model.residues();
    ASSERT_EQ(leftovers.size(), 3);
    model.setResidueSelected(true, leftovers[0]);
    model.setResidueSelected(true, leftovers[1]);
    ASSERT_TRUE(model.canUninstall());

    model.startUninstall();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return model.executionPhase() == Model::ExecutionPhase::completed; }, 20000));
    ASSERT_TRUE(model.lastExecutionReceipt()) << model.receiptBuildErrorText().toStdString();
    // The bundle and the two ticked leftovers make three; the history record below counts
    // leftovers only, hence 2.
    EXPECT_EQ(model.lastExecutionReceipt()->succeededCount, 3);
    EXPECT_TRUE(model.lastExecutionReport()->applicationMoved);
    EXPECT_FALSE(QFileInfo::exists(made.bundlePath));
    EXPECT_FALSE(QFileInfo::exists(leftovers[0].path));
    EXPECT_FALSE(QFileInfo::exists(leftovers[1].path));
    EXPECT_TRUE(QFileInfo::exists(leftovers[2].path));
    // In the freedesktop Trash layout, files holds the trashed items themselves. Hidden is
    // included so that an item with a dot name would be counted too.
    const QStringList trashed = QDir(locations.trashDirectory() + u"/files")
                                    .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    EXPECT_EQ(trashed.size(), 3) << trashed.join(u", ").toStdString();
    ASSERT_EQ(history->appendCalls().size(), 1);
    EXPECT_EQ(history->appendCalls()[0].receipt, model.lastExecutionReceipt());
    ASSERT_EQ(model.uninstallHistory().size(), 1);
    EXPECT_EQ(model.uninstallHistory()[0].movedResidueCount, 2);
    EXPECT_FALSE(model.historySaveWarning());

    // The recheck needs the finished run above, and the leftover that was not ticked is the only
    // one it can still find on disk.
    ASSERT_TRUE(model.canRunPostUninstallRecheck());
    model.runPostUninstallRecheck();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.postUninstallRecheck().has_value(); }, 20000));
    EXPECT_FALSE(model.postUninstallRecheckRunning());
    ASSERT_EQ(model.postUninstallRecheck()->foundResidueEntries.size(), 1);
    EXPECT_EQ(model.postUninstallRecheck()->foundResidueEntries[0].path, leftovers[2].path);
}

} // namespace
