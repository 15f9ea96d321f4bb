/*
 * Checks what the results page says about places that were missing, unreadable or only partly
 * scanned. Each case in the table builds a folder layout, has the real scanner report on it, and
 * passes that report through a scripted scanner to a view model shown by the real QML page. The
 * test then finds items by object name and compares them with the case's expectations, which
 * follow the order of the report's results. Every case gets its own home, model and window, so
 * nothing carries over between them.
 */
#include "CleanupViewModel.h"
#include "CleanupViewModelDoubles.h"
#include "DiskScanner.h"
#include "FileTreeBuilder.h"
#include "IgnoreListStore.h"
#include "InMemoryCleanupHistoryStore.h"
#include "InMemoryIgnoreRuleRepository.h"
#include "QmlTestHarness.h"
#include "SettledPicture.h"
#include "TemporaryHome.h"
#include "UnprivilegedCall.h"

#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <functional>

namespace {

// The model is handed in as an initial property when the screen is created, so the view is bound
// to it from the start.
const QByteArray coverageCaseScreen = R"(
import QtQuick
import Mirelune.Style
import Mirelune.Cleanup.Screens
Item {
    id: screen
    property CleanupViewModel model
    AuroraBackground { anchors.fill: parent }
    CleanupView { anchors.fill: parent; viewModel: screen.model }
}
)";

// One way a home can look to the scan, and what the results page must then say of each of the four
// places, in scan order ("" where a place was covered completely).
struct CoverageScreenCase
{
    // Serves both as the trace label of a failure and as part of the picture's file name, so it
    // has to be unique and fit for a file name.
    const char *name;
    std::function<void(const StandardLocations &)> build;
    // Makes the scan use the replaced directory-open call, needed where the case depends on
    // permission bits being obeyed.
    bool cachesUnreadable;
    // Needs exactly four entries, since the test indexes it with the row numbers 0 to 3.
    QStringList statuses;
    // True where the scan finds candidates: the page then shows a card for each place instead of
    // the list of uncovered places.
    bool showsRows;
    bool showsCleanState;
};

CleanupScanReport coverageCaseScan(const StandardLocations &locations, bool unprivileged)
{
    DiskScanner::Options options;
    // Permission bits do not hold back a process running as root, which would read the locked
    // folder all the same, so opening directories goes through another call in that case.
    if (unprivileged)
        options.directoryOpenCall = UnprivilegedCall::openat;
    DiskScanner scanner(locations, options);
    QFuture<CleanupScanReport> scanned = scanner.scan({}, {});
    EXPECT_TRUE(QTest::qWaitFor([&] { return scanned.isFinished(); }, 20000));
    return scanned.result();
}

void coverageCaseVisibleTexts(QQuickItem *item, QStringList &texts)
{
    // isVisible() is already false when a parent is hidden, so the whole subtree can be skipped.
    if (!item->isVisible())
        return;
    // Matching by class name needs no private Qt header and also catches types derived from Text.
    if (item->inherits("QQuickText"))
        texts.append(item->property("text").toString());
    for (QQuickItem *child : item->childItems())
        coverageCaseVisibleTexts(child, texts);
}

// Takes each layout from folders to finished page. A page with candidates is checked card by card,
// a page without them by its list of uncovered places, and in both cases the message for a clean
// result may appear only where the case expects it.
TEST(CleanupCoverageScreen, EachPlaceShowsHowCompletelyItWasScannedAndOnlyAFullyCoveredEmptyScanIsClean)
{
    const QString notFound = QStringLiteral("未找到");
    const QList<CoverageScreenCase> cases{
        {"no-library-empty-downloads",
         [](const StandardLocations &at) { QDir().mkpath(at.downloadsDirectory()); },
         false,
         {notFound, notFound, notFound, {}},
         false,
         false},
        {"no-library-one-installer",
         [](const StandardLocations &at) {
             // The same layout as the case before plus one file, which is enough to switch the
             // page from the uncovered list to the cards.
             FileTreeBuilder(at.downloadsDirectory()).fileOfSize(QStringLiteral("setup.dmg"), 4096);
         },
         false,
         {notFound, notFound, notFound, {}},
         true,
         false},
        {"all-four-present",
         [](const StandardLocations &at) {
             // Four empty but existing folders: nothing found and nothing left out, the only case
             // that may be called clean.
             for (const QString &folder : {at.userCachesDirectory(), at.userLogsDirectory(),
                                           at.crashReportsDirectory(), at.downloadsDirectory()})
                 QDir().mkpath(folder);
         },
         false,
         {{}, {}, {}, {}},
         false,
         true},
        {"caches-unreadable",
         [](const StandardLocations &at) {
             FileTreeBuilder(at.userCachesDirectory()).fileOfSize(QStringLiteral("app/data.cache"), 4096);
             FileTreeBuilder(at.userLogsDirectory()).fileOfSize(QStringLiteral("app.log"), 1500);
             QDir().mkpath(at.crashReportsDirectory());
             QDir().mkpath(at.downloadsDirectory());
             // The permissions go last, because the files inside have to be created while the
             // folder is still open to its owner.
             ASSERT_TRUE(QFile::setPermissions(at.userCachesDirectory(), QFileDevice::Permissions()));
         },
         true,
         {QStringLiteral("不可访问"), {}, {}, {}},
         true,
         false},
        {"caches-partial",
         [](const StandardLocations &at) {
             // The link leads out of the caches folder, and its presence is what should make this
             // place partly covered, while data.cache is still listed as a candidate.
             FileTreeBuilder(at.userCachesDirectory())
                 .fileOfSize(QStringLiteral("app/data.cache"), 4096)
                 .symlink(QStringLiteral("app/elsewhere.cache"), at.downloadsDirectory());
             QDir().mkpath(at.userLogsDirectory());
             QDir().mkpath(at.crashReportsDirectory());
             QDir().mkpath(at.downloadsDirectory());
         },
         false,
         {QStringLiteral("部分完成"), {}, {}, {}},
         true,
         false},
    };

    for (const CoverageScreenCase &c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryHome home;
        // An ordinary user may pass through the temporary folders to the home.
        QFile::setPermissions(QDir(home.path() + u"/..").absolutePath(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                  QFileDevice::ReadOther | QFileDevice::ExeOther);
        const StandardLocations locations = home.locations();
        c.build(locations);
        const CleanupScanReport report = coverageCaseScan(locations, c.cachesUnreadable);
        // The owner gets access back right after the scan and before the assertions that can end
        // the test early, so no locked folder is left behind. Where the folder does not exist the
        // call just returns false, which is ignored.
        QFile::setPermissions(locations.userCachesDirectory(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // Fatal, because the loops below index the results up to 3.
        ASSERT_EQ(report.results.size(), 4);

        auto scanner = std::make_shared<ScriptedDiskScanner>();
        IgnoreListStore ignoreList(std::make_shared<InMemoryIgnoreRuleRepository>());
        // The model keeps a pointer to the ignore list, so the list is declared first and
        // destroyed after it.
        CleanupViewModel model(scanner, std::make_shared<InMemoryCleanupHistoryStore>(),
                               std::make_shared<ScriptedCleanupExecutor>(), &ignoreList);
        // Declared after the model, so the harness is destroyed before the object its screen is
        // bound to.
        QmlTestHarness harness;
        QObject *screen = harness.create(
            coverageCaseScreen, {{QStringLiteral("model"), QVariant::fromValue(&model)}}, QSize(1100, 1500));
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(harness.window()));
        model.startScan();
        // The scanner is new in each case, so its first and only call has index 0.
        scanner->finish(0, report);
        ASSERT_TRUE(QTest::qWaitFor([&] { return model.phase() == CleanupViewModel::Phase::completed; }));
        QQuickItem *content = harness.window()->contentItem();
        const auto find = [&](QQuickItem *under, const QString &name) {
            return QmlTestHarness::findItem(under, name);
        };
        // A completed model does not prove that the page has been built yet, so the test also
        // waits for a button of the results page.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            QQuickItem *end = find(content, QStringLiteral("restartScanButton"));
            return end && end->isVisible();
        }));

        if (c.showsRows) {
            for (int row = 0; row < 4; ++row) {
                QQuickItem *card = find(content, QStringLiteral("resultRow%1").arg(row));
                ASSERT_NE(card, nullptr) << row;
                QQuickItem *badge = find(card, QStringLiteral("resultCoverage"));
                ASSERT_NE(badge, nullptr);
                // The badge item exists on every card; for a completely covered place it is merely
                // hidden.
                EXPECT_EQ(badge->isVisible(), !c.statuses[row].isEmpty()) << row;
                if (!c.statuses[row].isEmpty()) {
                    EXPECT_EQ(badge->property("text").toString(), c.statuses[row]) << row;
                    EXPECT_FALSE(badge->property("explanation").toString().isEmpty()) << row;
                }
            }
        } else {
            EXPECT_EQ(find(content, QStringLiteral("resultRow0")), nullptr);
            // Uncovered places are numbered among themselves, not by row. With only the first
            // three missing, they take 0 to 2 and there must be no number 3; with none missing,
            // even number 0 must be absent.
            int listed = 0;
            for (int row = 0; row < 4; ++row) {
                if (c.statuses[row].isEmpty())
                    continue;
                QQuickItem *place = find(content, QStringLiteral("uncoveredLocation%1").arg(listed++));
                ASSERT_NE(place, nullptr) << row;
                EXPECT_EQ(find(place, QStringLiteral("uncoveredLocationName"))->property("text").toString(),
                          report.results[row].name);
                EXPECT_EQ(find(place, QStringLiteral("uncoveredLocationStatus"))->property("text").toString(),
                          c.statuses[row]);
            }
            EXPECT_EQ(find(content, QStringLiteral("uncoveredLocation%1").arg(listed)), nullptr);
        }
        QStringList texts;
        coverageCaseVisibleTexts(content, texts);
        // The list is searched for a text equal to the whole sentence, so a longer text that
        // merely includes it does not count.
        EXPECT_EQ(texts.contains(QStringLiteral("当前扫描范围很干净")), c.showsCleanState);

        SettledPicture::save(harness.window(),
                             QStringLiteral("cleanup-coverage-%1.png").arg(QString::fromLatin1(c.name)));
        // Any QML warning raised during the case fails it, and the collected warnings become the
        // failure message.
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join(u'\n').toStdString();
    }
}

} // namespace
