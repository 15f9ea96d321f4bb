/*
 * Drives the uninstaller section in a window, by mouse, keys and page properties, from the
 * introduction through scanning, browsing and confirming to the receipt. The scanner and the
 * executor record their calls and leave them open, so a test can look at a phase for as long as it
 * needs and then end the call with finish or fail. The page reads the base fixture's model, which
 * therefore has to outlive the screen. The screen may change later than the call that causes it,
 * so tests wait for items to appear, and a QML warning left at the end fails the test.
 */
#include "AccessibleTree.h"
#include "ChineseLocale.h"
#include "QmlTestHarness.h"
#include "SettledPicture.h"
#include "UninstallerViewModelFixture.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <optional>
#include <stdexcept>

namespace {

// The section as the main window shows it, with settings whose scan configuration a test changes and
// a navigation that records the sections asked for.
const QByteArray sectionScreen = R"(
import QtQuick
import Mirelune.Style
import Mirelune.Uninstall
Item {
    id: screen
    property alias page: page
    property alias settings: settings
    property alias navigation: navigation
    property UninstallerViewModel model
    AuroraBackground { anchors.fill: parent }
    QtObject {
        id: settings
        property bool includeSystemApplications: true
        property bool includeUserApplications: true
        property bool analyzeAssociatedComponents: true
        property int measurementConcurrency: 6
    }
    QtObject {
        id: navigation
        property var requested: []
        function request(section) { requested = requested.concat([section]) }
        function requestIgnoreList() { requested = requested.concat(["settings#ignoreList"]) }
    }
    UninstallerView {
        id: page
        anchors.fill: parent
        viewModel: screen.model
        settings: settings
        navigation: navigation
    }
}
)";

// An application whose identifier passes the bundle-identifier rule although its name holds a space.
InstalledApplication fakeViewer()
{
    InstalledApplication viewer = UninstallerViewModelFixture::application(u"Fake Viewer"_qs, 1);
    viewer.bundleIdentifier = u"com.example.fakeviewer"_qs;
    return viewer;
}

} // namespace

// The section over the latched view model, in a window tall enough to show a whole phase.
class UninstallerSectionScreenTest : public UninstallerViewModelFixture
{
protected:
    // The model must exist before this runs, as its pointer is handed to the screen at once. The
    // harness is created first because gtest still calls TearDown after a fatal failure here, and
    // TearDown dereferences it.
    void SetUp() override
    {
        m_harness.emplace();
        m_screen = m_harness->create(sectionScreen, {{u"model"_qs, QVariant::fromValue(model.get())}},
                                     QSize(1180, 1200));
        ASSERT_NE(m_screen, nullptr);
        m_harness->window()->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_harness->window()));
    }

    void TearDown() override
    {
        // Warnings are read while the harness still exists. After the reset m_screen dangles, so
        // page() and the other helpers must not be used from then on.
        EXPECT_TRUE(m_harness->warnings().isEmpty()) << m_harness->warnings().join(u'\n').toStdString();
        // The screen goes before the model it reads.
        m_harness.reset();
        UninstallerViewModelFixture::TearDown();
    }

    QObject *page() const { return m_screen->property("page").value<QObject *>(); }
    QObject *settings() const { return m_screen->property("settings").value<QObject *>(); }
    QString key() const { return page()->property("presentationKey").toString(); }
    // Looks the item up anew on each call, since rows and phase views come and go and a kept
    // pointer could dangle. It returns null for a missing item. The search starts at the window's
    // content item so that a dialog's buttons are found as well.
    QQuickItem *item(const char *name) const
    {
        return QmlTestHarness::findItem(m_harness->window()->contentItem(), QString::fromLatin1(name));
    }
    // Existing is not enough: the page also keeps hidden items, such as the steps before they are
    // unfolded. The wait runs the event loop and gives up with false after Qt's default of five
    // seconds.
    bool waitForItem(const char *name) const
    {
        return QTest::qWaitFor([&] { return item(name) && item(name)->isVisible(); });
    }
    QString textOf(const char *name) const
    {
        return item(name) ? item(name)->property("text").toString() : QString();
    }
    // Clicks the centre in window coordinates: an item 100 by 40 at (200, 300) is hit at (250,
    // 320). A disabled item would not react and leave a puzzling failure later, hence the check.
    // The ASSERT lines leave just this helper, so the calling test carries on after they fail.
    void click(QQuickItem *target)
    {
        ASSERT_NE(target, nullptr);
        ASSERT_TRUE(target->isEnabled());
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(m_harness->window(), Qt::LeftButton, {}, centre.toPoint());
    }
    void press(Qt::Key pressed) { QTest::keyClick(m_harness->window(), pressed); }
    void savePicture(const QString &name) { SettledPicture::save(m_harness->window(), name); }
    QObject *confirmation() const { return page()->property("confirmation").value<QObject *>(); }
    void reportScanProgress(const ApplicationScanProgress &progress)
    {
        // The first recorded argument is the progress callback, called here in the scanner's
        // place. A scan must have started, and the page may show the numbers a little later.
        std::get<0>(applicationScanner->calls.last().arguments)(progress);
    }
    // Scans, finds `applications`, selects `selected` and gives it `leftovers`, all ticked.
    void selectWithTickedLeftovers(const QList<InstalledApplication> &applications,
                                   const InstalledApplication &selected,
                                   const QList<AppResidueCandidate> &leftovers)
    {
        // The order matters: an application can be selected once the scan has found it, and its
        // leftovers can be ticked once the scans for the selection have delivered them.
        scanFinding(applications);
        model->selectApplication(selected.id);
        finishSelectionScans(leftovers);
        for (const AppResidueCandidate &leftover : leftovers)
            model->setResidueSelectedByID(leftover.id, true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return model->canUninstall(); }));
    }

    ChineseLocale m_locale;
    // Optional so that TearDown can destroy the harness before the base fixture's TearDown runs; a
    // plain member would last until the whole fixture object is destroyed.
    std::optional<QmlTestHarness> m_harness;
    QObject *m_screen = nullptr;
};

TEST_F(UninstallerSectionScreenTest, ReturnStartsTheScanWithTheSettingsOfTheMomentAndEscapeCancelsIt)
{
    EXPECT_EQ(key(), u"introduction");
    ASSERT_TRUE(waitForItem("startApplicationScanButton"));
    EXPECT_FALSE(item("uninstallStep1")->isVisible());
    savePicture(u"uninstaller-introduction.png"_qs);
    click(item("uninstallStepsDisclosure"));
    ASSERT_TRUE(waitForItem("uninstallStep5"));
    QStringList numbers;
    int dividers = 0;
    for (int step = 1; step <= 5; ++step) {
        QQuickItem *row = item(QStringLiteral("uninstallStep%1").arg(step).toLatin1().constData());
        numbers.append(QmlTestHarness::findItem(row, u"uninstallStepNumber"_qs)->property("text").toString());
        // Each step has a parent of its own that holds its divider. With one shared parent the
        // same divider would be found five times and the count would be 5 or 0. The expected 4
        // means that one of the five exists but is hidden.
        const QQuickItem *divider = QmlTestHarness::findItem(row->parentItem(), u"uninstallStepDivider"_qs);
        dividers += divider->isVisible() ? 1 : 0;
    }
    EXPECT_EQ(numbers, (QStringList{u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs, u"5"_qs}));
    EXPECT_EQ(dividers, 4);
    savePicture(u"uninstaller-introduction-steps.png"_qs);

    press(Qt::Key_Return);
    ASSERT_EQ(applicationScanner->calls.size(), 1);
    EXPECT_EQ(builtScanners->last().measurementConcurrency, 6);
    ASSERT_TRUE(waitForItem("applicationScanProgressCard"));
    EXPECT_EQ(textOf("applicationScanCurrentPath"), u"准备扫描应用");
    EXPECT_EQ(item("discoveredApplications")->property("value").toString(), u"0");

    // About 350 characters, 40 folders of eight plus the two ends, more than two lines of the card
    // can hold. The text property keeps the full path even when the painted text is cut, so
    // truncated is checked separately.
    const QString longPath =
        u"/Applications/"_qs + QString(u"很长的文件夹名/"_qs).repeated(40) + u"Fake Viewer.app"_qs;
    reportScanProgress({longPath, 1234, 1200});
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return item("discoveredApplications")->property("value") == u"1,234"_qs; }));
    EXPECT_EQ(item("measuredApplications")->property("value").toString(), u"1,200");
    EXPECT_EQ(textOf("applicationScanCurrentPath"), longPath) << "shown verbatim";
    EXPECT_TRUE(item("applicationScanCurrentPath")->property("truncated").toBool()) << "cut after two lines";
    savePicture(u"uninstaller-scanning.png"_qs);

    press(Qt::Key_Escape);
    EXPECT_TRUE(applicationScanner->calls[0].cancellation.isCancelled());
    // Escape has cancelled the token, but the scanning view stays until the scanner returns, so
    // the button is still enabled and a second cancel must change nothing. finish then delivers an
    // empty report, which has to show as cancelled and not as a browser without applications.
    click(item("cancelApplicationScanButton"));
    applicationScanner->calls.finish(0, scanReport({}));
    ASSERT_TRUE(waitForItem("applicationScanCancelledCard"));
    EXPECT_EQ(textOf("uninstallerStatusTitle"), u"应用扫描已取消");
    EXPECT_EQ(textOf("uninstallerStatusMessage"), u"没有移动或修改任何应用与文件。");
    savePicture(u"uninstaller-scan-cancelled.png"_qs);

    // Changed after the first scan: the next scanner must be built with 2 and not the earlier 6,
    // so the settings have to be read when a scan starts.
    settings()->setProperty("measurementConcurrency", 2);
    EXPECT_EQ(textOf("uninstallerStatusAction"), u"重新扫描");
    click(item("uninstallerStatusAction"));
    ASSERT_EQ(applicationScanner->calls.size(), 2);
    EXPECT_EQ(builtScanners->last().measurementConcurrency, 2);
    EXPECT_EQ(key(), u"scanning");
}

TEST_F(UninstallerSectionScreenTest, AFailedScanShowsItsMessageUnchangedAndRetries)
{
    press(Qt::Key_Return);
    ASSERT_EQ(applicationScanner->calls.size(), 1);
    // Holds markup and a %1, which must both reach the text unchanged. toStdString encodes as
    // UTF-8, so the comparison also needs what() to be decoded as UTF-8.
    const QString failure = u"无法读取 <b>/Applications</b>：%1 权限不足"_qs;
    applicationScanner->calls.fail(0, std::make_exception_ptr(std::runtime_error(failure.toStdString())));
    ASSERT_TRUE(waitForItem("applicationScanFailedCard"));
    EXPECT_EQ(textOf("uninstallerStatusTitle"), u"应用扫描未完成");
    EXPECT_EQ(textOf("uninstallerStatusMessage"), failure);
    savePicture(u"uninstaller-scan-failed.png"_qs);

    EXPECT_EQ(textOf("uninstallerStatusAction"), u"重试");
    click(item("uninstallerStatusAction"));
    EXPECT_EQ(applicationScanner->calls.size(), 2);
    EXPECT_EQ(key(), u"scanning");
}

TEST_F(UninstallerSectionScreenTest, BrowserListsSearchesAndSortsWhileTheSelectionStays)
{
    scanFinding({});
    ASSERT_TRUE(waitForItem("applicationBrowser"));
    EXPECT_EQ(textOf("applicationCount"), u"0");
    EXPECT_TRUE(item("applicationListEmpty")->isVisible());
    EXPECT_EQ(QmlTestHarness::findItem(item("applicationListEmpty"), u"emptyStateTitle"_qs)->property("text").toString(),
              u"没有结果");
    EXPECT_TRUE(item("noApplicationSelected")->isVisible());
    EXPECT_FALSE(item("ignoredCountsLine")->isVisible());
    savePicture(u"uninstaller-browser-empty.png"_qs);

    InstalledApplication viewer = fakeViewer();
    viewer.allocatedBytes = 10;
    InstalledApplication jotter = application(u"Jotter"_qs, 2);
    jotter.version.reset();
    jotter.allocatedBytes = 30;
    const InstalledApplication hidden = application(u"Hidden Tool"_qs, 3);
    // Added before the rescan, so Hidden Tool is left out from the start: the scan reports 3, the
    // header shows 2 and 1 counts as ignored. The rescan is call 1 because scanFinding used call
    // 0.
    addIgnoreRule(IgnoreRule::application(hidden));
    click(item("rescanApplicationsButton"));
    ASSERT_EQ(applicationScanner->calls.size(), 2);
    applicationScanner->calls.finish(1, scanReport({viewer, jotter, hidden}));
    ASSERT_TRUE(waitForItem("applicationRow_Jotter"));
    EXPECT_EQ(textOf("applicationCount"), u"2");
    EXPECT_EQ(textOf("ignoredCountsLine"), u"精确忽略 1 个 · 原始扫描 3 个");
    EXPECT_EQ(textOf("bannerTitle"), u"本次展示已精确忽略 1 项") << "the ignore-list banner counts it too";
    click(item("manageIgnoreListButton"));
    EXPECT_EQ(m_screen->property("navigation").value<QObject *>()->property("requested").toStringList(),
              QStringList{u"settings#ignoreList"_qs})
        << "the settings section, with the ignore list brought into view";
    EXPECT_EQ(item("applicationRow_Jotter")->property("accessibleLabel").toString(), u"Jotter，版本未知");
    EXPECT_FALSE(item("noApplicationSelected")->isVisible()) << "the first application is selected";
    EXPECT_TRUE(item("applicationRow_Fake Viewer")->property("isSelected").toBool());
    EXPECT_LT(item("applicationRow_Fake Viewer")->y(), item("applicationRow_Jotter")->y());
    savePicture(u"uninstaller-browser.png"_qs);

    click(item("sortOption_size"));
    // Rows move when the list lays itself out again, which can be later than the click. Sizes 10
    // and 30 put Jotter above Fake Viewer, the reverse of the name order.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return item("applicationRow_Jotter")->y() < item("applicationRow_Fake Viewer")->y(); }));
    EXPECT_EQ(page()->property("sortOption").toString(), u"size");

    click(item("applicationSearchField"));
    for (const char typed : {'J', 'O', 'T'})
        QTest::keyClick(m_harness->window(), typed);
    // A null item means that the row is gone, not merely hidden. JOT matches Jotter in another
    // letter case and removes the row of the application that is still selected.
    ASSERT_TRUE(QTest::qWaitFor([&] { return item("applicationRow_Fake Viewer") == nullptr; }))
        << page()->property("searchText").toString().toStdString();
    EXPECT_EQ(page()->property("searchText").toString(), u"JOT");
    EXPECT_EQ(model->selectedApplicationIDText(), viewer.id);
    EXPECT_FALSE(item("noApplicationSelected")->isVisible()) << "the hidden selection stays on the right";
    savePicture(u"uninstaller-browser-search.png"_qs);

    // A rescan keeps the section's search and order.
    click(item("rescanApplicationsButton"));
    ASSERT_TRUE(waitForItem("applicationScanProgressCard"));
    EXPECT_EQ(page()->property("searchText").toString(), u"JOT");
    EXPECT_EQ(page()->property("sortOption").toString(), u"size");
    savePicture(u"uninstaller-rescanning.png"_qs);
}

TEST_F(UninstallerSectionScreenTest, ASearchWithoutResultsIsNamedInsideTheVisibleListAtTheSmallestWindow)
{
    // The section's room in the main window at its minimum size, beside a long detail.
    m_harness->window()->resize(760, 590);
    qobject_cast<QQuickItem *>(m_screen)->setSize(QSizeF(760, 590));
    const InstalledApplication viewer = fakeViewer();
    QList<AppResidueCandidate> leftovers;
    // Inodes 11 to 16 give six leftovers, odd ones cache and even ones logs, to make the detail
    // column tall.
    for (quint64 inode = 11; inode < 17; ++inode)
        leftovers.append(residue(viewer, inode % 2 ? AppResidueKind::cache : AppResidueKind::logs, inode));
    scanFinding({viewer, application(u"Jotter"_qs, 2)});
    model->selectApplication(viewer.id);
    finishSelectionScans(leftovers);
    ASSERT_TRUE(waitForItem("applicationRow_Jotter"));

    click(item("applicationSearchField"));
    for (const char typed : {'z', 'z', 'q', 'q'})
        QTest::keyClick(m_harness->window(), typed);
    ASSERT_TRUE(waitForItem("applicationListEmpty"));
    QQuickItem *placeholder = item("applicationListEmpty");
    QQuickItem *title = QmlTestHarness::findItem(placeholder, u"emptyStateTitle"_qs);
    EXPECT_EQ(title->property("text").toString(), u"没有“zzqq”的结果");
    EXPECT_EQ(QmlTestHarness::findItem(placeholder, u"emptyStateDescription"_qs)->property("text").toString(),
              u"请检查拼写或尝试新的搜索。");
    // Without this the checks below would prove little: it is beside a taller detail that a
    // placeholder centred in the full column height could land outside the visible part.
    EXPECT_TRUE(item("applicationDetailArea")->height() > item("applicationListPane")->height())
        << "the detail is the taller column";

    // The whole text lies inside the list and inside what the page shows of it.
    QQuickItem *scroller = item("uninstallerPageScroller");
    QQuickItem *list = item("applicationList");
    // Whole rectangles are compared, not just positions: in a viewport 590 high, a text 20 high
    // that starts at 580 ends at 600 and fails.
    for (QQuickItem *text : {title, QmlTestHarness::findItem(placeholder, u"emptyStateDescription"_qs)}) {
        const QRectF shape(0, 0, text->width(), text->height());
        EXPECT_TRUE(QRectF(0, 0, scroller->width(), scroller->height()).contains(text->mapRectToItem(scroller, shape)))
            << text->mapRectToItem(scroller, shape).y();
        EXPECT_TRUE(QRectF(0, 0, list->width(), list->height()).contains(text->mapRectToItem(list, shape)));
    }

    AccessibleTree::activate();
    const QList<AccessibleNode> nodes = AccessibleTree::collect(m_harness->window()->contentItem());
    // One node on the placeholder itself must carry title and description joined by a space. The
    // pointer is used below, so the node list stays in scope.
    const AccessibleNode *read = AccessibleTree::find(nodes, u"没有“zzqq”的结果 请检查拼写或尝试新的搜索。"_qs);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->item, placeholder);
    savePicture(u"uninstaller-browser-no-results.png"_qs);
}

TEST_F(UninstallerSectionScreenTest, TheConfirmationIgnoresReturnThenTheRunEndsWithItsReceiptAndTheRecheck)
{
    const InstalledApplication viewer = fakeViewer();
    const QList<AppResidueCandidate> leftovers{residue(viewer, AppResidueKind::cache, 11),
                                               residue(viewer, AppResidueKind::logs, 12)};
    selectWithTickedLeftovers({viewer}, viewer, leftovers);
    page()->setProperty("searchText", u"Fake"_qs);

    QMetaObject::invokeMethod(page(), "requestUninstall");
    ASSERT_TRUE(waitForItem("confirmationMoveToTrash"));
    EXPECT_EQ(confirmation()->property("title").toString(), u"确认卸载 Fake Viewer？");
    EXPECT_TRUE(
        confirmation()->property("message").toString().startsWith(u"应用本体 + 2 项已勾选残留，共约 "));
    savePicture(u"uninstaller-confirmation.png"_qs);
    // Return and Enter are different keys in Qt, main block and keypad, and neither may start the
    // run; Escape closes the dialog without one.
    press(Qt::Key_Return);
    press(Qt::Key_Enter);
    EXPECT_TRUE(confirmation()->property("visible").toBool());
    EXPECT_EQ(executor->calls.size(), 0);
    press(Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !confirmation()->property("visible").toBool(); }));
    EXPECT_EQ(executor->calls.size(), 0);

    QMetaObject::invokeMethod(page(), "requestUninstall");
    ASSERT_TRUE(waitForItem("confirmationMoveToTrash"));
    // The dialog grows into place before it takes a click.
    ASSERT_TRUE(QTest::qWaitFor([&] { return confirmation()->property("opened").toBool(); }));
    click(item("confirmationMoveToTrash"));
    ASSERT_EQ(executor->calls.size(), 1);
    ASSERT_TRUE(waitForItem("uninstallProgressCard"));
    EXPECT_EQ(key(), u"uninstalling");
    savePicture(u"uninstaller-uninstalling.png"_qs);

    // The report is built from the candidates the executor received, so its items match the plan
    // and a receipt can be made from it.
    executor->calls.finish(0, allMoved(std::get<0>(executor->calls[0].arguments)));
    ASSERT_TRUE(waitForItem("uninstallCompletionCard"));
    ASSERT_TRUE(waitForItem("uninstallRecheckPanel"));
    EXPECT_EQ(page()->property("searchText").toString(), u"Fake") << "the search outlives the run";
    savePicture(u"uninstaller-completed.png"_qs);
}

TEST_F(UninstallerSectionScreenTest, AKeptBundleOffersNoRecheckAndAFailedReceiptOffersARescan)
{
    const InstalledApplication viewer = fakeViewer();
    selectWithTickedLeftovers({viewer}, viewer, {residue(viewer, AppResidueKind::cache, 11)});
    model->startUninstall();
    ASSERT_EQ(executor->calls.size(), 1);
    const QList<UninstallItemCandidate> candidates = std::get<0>(executor->calls[0].arguments);
    // Starts from a report in which everything moved and turns it into one where the bundle
    // stayed. Item 0 is the bundle, item 1 the leftover. The totals are set to 0 by hand to agree
    // with the two items, neither of which moved any bytes; the leftover is notExecuted because
    // leftovers are kept when the bundle fails.
    UninstallExecutionReport kept = allMoved(candidates);
    kept.applicationMoved = false;
    kept.movedCount = 0;
    kept.movedBytes = 0;
    kept.itemResults[0].status = ExecutionReceiptItemStatus::skipped;
    kept.itemResults[0].reasonCode = ExecutionResultReasonCode::applicationStillRunning;
    kept.itemResults[0].actualBytes = 0;
    kept.itemResults[1].status = ExecutionReceiptItemStatus::notExecuted;
    kept.itemResults[1].reasonCode = ExecutionResultReasonCode::notExecutedAfterApplicationFailure;
    kept.itemResults[1].actualBytes = 0;
    executor->calls.finish(0, kept);
    ASSERT_TRUE(waitForItem("uninstallCompletionCard")) << model->receiptBuildErrorText().toStdString();
    EXPECT_FALSE(item("uninstallRecheckPanel")->isVisible());
    savePicture(u"uninstaller-completed-bundle-kept.png"_qs);

    model->returnToSelection();
    ASSERT_TRUE(waitForItem("applicationBrowser"));
    // residue() has to give the same id for the same application, kind and inode, as the leftover
    // is built anew here to name it.
    model->setResidueSelectedByID(residue(viewer, AppResidueKind::cache, 11).id, true);
    model->startUninstall();
    ASSERT_EQ(executor->calls.size(), 2);
    // A report that answers none of the plan's items cannot become a receipt.
    executor->calls.finish(1, UninstallExecutionReport{});
    ASSERT_TRUE(waitForItem("uninstallReceiptFailureView"));
    EXPECT_EQ(item("uninstallCompletionCard"), nullptr);
    EXPECT_FALSE(item("uninstallRecheckPanel")->isVisible());
    savePicture(u"uninstaller-receipt-failure.png"_qs);

    // Counted here rather than written as a number, so the check asks for exactly one more scan
    // whatever ran before.
    const qsizetype scans = applicationScanner->calls.size();
    EXPECT_EQ(textOf("receiptFailureAction"), u"重新扫描应用");
    click(item("receiptFailureAction"));
    EXPECT_EQ(applicationScanner->calls.size(), scans + 1);
    EXPECT_EQ(key(), u"scanning");
}
