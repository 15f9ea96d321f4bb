/*
 * Opens the evidence sheet in a real window for each kind of item and checks its content, how it
 * closes and what its ignore buttons hand back. The sheet does not own its state: the wrapper
 * screen holds the presented detail, and the sheet is visible only while that is set. Closing and
 * ignoring go through callbacks that clear the detail, so the tests read the result from the
 * owner. Data flows from the fixtures through UninstallEvidenceSheetText into a variant map, which
 * the QML displays.
 */
#include "AccessibleTree.h"
#include "ChineseLocale.h"
#include "QmlTestHarness.h"
#include "TestPictures.h"
#include "UninstallEvidenceFixtures.h"
#include "UninstallEvidenceSheetText.h"
#include "UninstallScreenTestSupport.h"
#include "WidgetScreenSupport.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

using namespace UninstallEvidenceFixtures;
using namespace UninstallScreenTestSupport;

namespace {

// The owner shows the sheet while it holds a detail, as the detail pane does.
const QByteArray sheetScreen = R"(
import QtQuick
import Mirelune.Style
import Mirelune.Uninstall
Rectangle {
    id: owner
    property alias sheet: sheet
    property var presented
    property var pendingCandidateIgnore
    property var pendingPathIgnore
    color: AppTheme.obsidian
    UninstallEvidenceSheet {
        id: sheet
        visible: owner.presented !== undefined
        detail: owner.presented ?? ({})
        closeAction: function() { owner.presented = undefined }
        ignoreCandidateAction: function(residue) { owner.presented = undefined; owner.pendingCandidateIgnore = residue }
        ignorePathAction: function(residue) { owner.presented = undefined; owner.pendingPathIgnore = residue }
    }
}
)";

// Pairs the item with exactly the record given, without checking that their scopes agree, so a
// test has to pass a fitting one.
QVariantMap shownSheetOf(UninstallEvidenceSource source, std::optional<ScanCoverage> coverage)
{
    return UninstallEvidenceSheetText::of(UninstallEvidenceDetail{std::move(source), std::move(coverage)});
}

// Creates the screen with a detail already present, so the sheet starts to open at once. If the
// screen cannot be created, content stays null and opened stays false; tests therefore assert on
// screen before they touch anything else.
struct OpenSheet
{
    QmlTestHarness harness;
    QObject *screen = nullptr;
    QQuickItem *content = nullptr;
    bool opened = false;

    OpenSheet(const QVariantMap &detail, QSize size = QSize(900, 800))
    {
        screen = harness.create(sheetScreen, {{QStringLiteral("presented"), detail}}, size);
        if (screen) {
            QObject *sheet = screen->property("sheet").value<QObject *>();
            // The parts of a popup are found below its content item and not below the screen, so
            // lookups have to start here.
            content = sheet->property("contentItem").value<QQuickItem *>();
            // A popup reports opened only after its opening transition has ended. Waiting for that
            // keeps half-faded pictures and clicks on moving buttons out of the tests.
            opened = QTest::qWaitFor([sheet] { return sheet->property("opened").toBool(); });
        }
    }
    // Asks the owner and not the popup. The callbacks set presented to undefined, which arrives
    // here as an invalid QVariant, so the answer is correct at once even while the sheet is still
    // fading out.
    bool isOpen() const { return screen->property("presented").isValid(); }
};

TEST(UninstallEvidenceSheetScreenTest, EveryItemKindLoadsWithoutWarnings)
{
    ChineseLocale chinese;
    ScanCoverage caches = record(QStringLiteral("scope-caches"), CoverageStatus::partial);
    // Four issues are counted but only two are kept as samples below, so the sheet has to deal
    // with omitted ones too.
    caches.issueCount = 4;
    caches.accessIssueCount = 1;
    // Markup in the message must be shown as typed, which expectOnlyPlainText checks below.
    ScanIssue sample = issue(QStringLiteral("无法读取 <i>locked</i>"), true);
    sample.path = QStringLiteral("/home/u/Library/Caches/locked");
    sample.underlyingErrorDomain = QStringLiteral("NSPOSIXErrorDomain");
    sample.underlyingErrorCode = 13;
    caches.issues = {sample, issue(QStringLiteral("读取超时"))};
    ScanCoverage applications = record(QStringLiteral("scope-applications"), CoverageStatus::completed);
    // A scan that ends in the same moment it began is the shortest finished record. The other
    // records have no finish time.
    applications.finishedAt = applications.startedAt;
    ScanCoverage agents = record(QStringLiteral("scope-agents"), CoverageStatus::inaccessible);
    agents.scope.targetPath = QStringLiteral("/home/u/Library/LaunchAgents");
    // Ignore buttons belong to leftovers only, so that flag is true for the two residue rows. The
    // record flag decides between the metrics and the warning that no record was found; exactly
    // one of them may be visible.
    struct Case
    {
        const char *picture;
        QVariantMap detail;
        bool ignoreButtons;
        bool record;
    } cases[]{
        {"uninstall-evidence-application.png", shownSheetOf({application()}, applications), false, true},
        {"uninstall-evidence-leftover.png", shownSheetOf({residue()}, caches), true, true},
        {"uninstall-evidence-background-inside.png", shownSheetOf({association(true)}, agents), false, true},
        {"uninstall-evidence-background-outside.png", shownSheetOf({association(false)}, agents), false, true},
        {"uninstall-evidence-no-record.png", shownSheetOf({residue(AppResidueKind::webKit)}, std::nullopt), true,
         false},
    };
    for (const Case &test : cases) {
        OpenSheet open(test.detail);
        ASSERT_NE(open.screen, nullptr) << test.picture;
        ASSERT_TRUE(open.opened) << test.picture;
        EXPECT_EQ(child(open.content, "evidenceIgnoreActions")->isVisible(), test.ignoreButtons)
            << test.picture;
        EXPECT_EQ(child(open.content, "evidenceMetrics")->isVisible(), test.record) << test.picture;
        EXPECT_EQ(child(open.content, "evidenceNoRecordWarning")->isVisible(), !test.record) << test.picture;
        // The boundary text is taken from the map itself, so this checks that the sheet displays
        // it and leaves its wording to the detail tests.
        EXPECT_NE(WidgetScreenSupport::findText(open.content,
                                                test.detail.value(QStringLiteral("boundary")).toString()),
                  nullptr)
            << test.picture;
        WidgetScreenSupport::expectOnlyPlainText(open.content);
        EXPECT_TRUE(open.harness.warnings().isEmpty())
            << test.picture << open.harness.warnings().join(u'\n').toStdString();
        const QString picture = testPicturePath(QString::fromLatin1(test.picture));
        EXPECT_TRUE(open.harness.window()->grabWindow().save(picture)) << picture.toStdString();
        // The lower half with the coverage section, scrolled to the end.
        QQuickItem *scroller = child(open.content, "evidenceScroller");
        // The furthest scroll position is the content height less the visible height: content of
        // 1,000 in a view of 600 ends at 400.
        scroller->setProperty("contentY", scroller->property("contentHeight").toReal() - scroller->height());
        // The second picture gets a name of its own, with "-end" before the extension, so it does
        // not overwrite the first.
        const QString lower =
            testPicturePath(QString::fromLatin1(test.picture).replace(u".png"_qs, u"-end.png"_qs));
        EXPECT_TRUE(open.harness.window()->grabWindow().save(lower)) << lower.toStdString();
    }
}

TEST(UninstallEvidenceSheetScreenTest, CloseAndEscapeCloseThroughTheOwner)
{
    ChineseLocale chinese;
    {
        // Each way of closing gets its own block, so the first window is gone before the second
        // one has to become active.
        OpenSheet open(shownSheetOf({application()}, std::nullopt));
        ASSERT_NE(open.screen, nullptr);
        click(open.harness, child(open.content, "evidenceCloseButton"));
        EXPECT_FALSE(open.isOpen());
    }
    {
        OpenSheet open(shownSheetOf({association(false)}, std::nullopt));
        ASSERT_NE(open.screen, nullptr);
        // Key events need a window with focus. Without waiting for activation, Escape could be
        // sent before the sheet is able to receive it.
        open.harness.window()->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(open.harness.window()));
        QTest::keyClick(open.harness.window(), Qt::Key_Escape);
        EXPECT_FALSE(open.isOpen());
        QObject *sheet = open.screen->property("sheet").value<QObject *>();
        // The owner's state changes at once, but the popup stays visible until its closing
        // transition is over, so this has to wait.
        EXPECT_TRUE(QTest::qWaitFor([sheet] { return !sheet->property("visible").toBool(); }));
    }
}

TEST(UninstallEvidenceSheetScreenTest, AnIgnoreButtonHandsTheLeftoverBackAndIgnoresNothingItself)
{
    ChineseLocale chinese;
    const AppResidueCandidate leftover = residue(AppResidueKind::preferences);
    // Both buttons close the sheet and pass on the same leftover; they differ only in the owner
    // property that receives it.
    for (const char *button : {"ignoreCandidateButton", "ignorePathButton"}) {
        OpenSheet open(shownSheetOf({leftover}, std::nullopt));
        ASSERT_NE(open.screen, nullptr);
        click(open.harness, child(open.content, button));
        EXPECT_FALSE(open.isOpen()) << button;
        // Wrapping the name in a QByteArray compares the characters; two plain char pointers would
        // compare addresses.
        const bool candidate = QByteArray(button) == "ignoreCandidateButton";
        const QVariant asked =
            open.screen->property(candidate ? "pendingCandidateIgnore" : "pendingPathIgnore");
        // The whole item has to survive the trip through the variant map and the QML callback. A
        // variant holding some other type would convert to a default item and fail the comparison.
        EXPECT_EQ(asked.value<AppResidueCandidate>(), leftover) << button;
        // The other request has to stay unset, or one click would ask for both kinds of ignoring.
        EXPECT_FALSE(
            open.screen->property(candidate ? "pendingPathIgnore" : "pendingCandidateIgnore").isValid())
            << button;
    }
}

TEST(UninstallEvidenceSheetScreenTest, InASmallWindowTheSheetShrinksAndScrolls)
{
    ChineseLocale chinese;
    OpenSheet open(shownSheetOf({residue()}, std::nullopt), QSize(640, 480));
    ASSERT_NE(open.screen, nullptr);
    QObject *sheet = open.screen->property("sheet").value<QObject *>();
    // The window is smaller than the sheet would like to be, so the sheet has to take exactly the
    // window's size and not reach beyond it.
    EXPECT_EQ(sheet->property("width").toReal(), 640);
    EXPECT_EQ(sheet->property("height").toReal(), 480);
    QQuickItem *scroller = child(open.content, "evidenceScroller");
    // Content taller than the visible part means that the rest is reached by scrolling and is not
    // squeezed or cut off.
    EXPECT_GT(scroller->property("contentHeight").toReal(), scroller->height());
    EXPECT_TRUE(open.harness.warnings().isEmpty()) << open.harness.warnings().join(u'\n').toStdString();
}

} // namespace
