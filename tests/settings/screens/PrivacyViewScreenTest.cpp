/*
 * Runs the privacy page, alone and inside its sheet, as live QML and checks what it shows, what it
 * reports to accessibility and how it ends. The two QML sources count signals in a property of
 * their root item, so the tests can check exactly how often a request was made. Lookups go in two
 * steps, first the card by claim id and then the part within that card, because the part names
 * repeat from card to card. Input is sent as mouse and key events to the window, and outcomes that
 * may arrive later are polled before they are checked.
 */
#include "AccessibilityPreferences.h"
#include "AccessibleTree.h"
#include "PrivacyDisclosure.h"
#include "PrivacyScreenTexts.h"
#include "QmlTestHarness.h"
#include "SettingsScreenHarness.h"
#include "TestPictures.h"

#include <QColor>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The page as a sheet lays it out, counting its requests to end.
const QByteArray privacyPageSource = R"(
import QtQuick
import Mirelune.Style
import Mirelune.Settings
Item {
    property int dismissCount: 0
    AuroraBackground { anchors.fill: parent }
    PrivacyView {
        anchors.fill: parent
        onDismissRequested: parent.dismissCount += 1
    }
}
)";

// A host page with the sheet, counting what it reports.
const QByteArray privacyHostSource = R"(
import QtQuick
import Mirelune.Settings
Item {
    property int closedCount: 0
    PrivacySheet {
        objectName: "privacySheet"
        onClosed: parent.closedCount += 1
    }
}
)";

// The position counts as well as the content: the first test pairs entry i with claims()[i], and
// the expanding test takes claims[1] for "read-only-scan". Reordering this list means changing
// both.
const QStringList privacyClaimOrder{u"no-upload"_qs, u"read-only-scan"_qs, u"trash-only"_qs,
                                    u"local-storage"_qs, u"no-telemetry"_qs};

// QColor's == compares the stored components exactly, so a card colour that is merely close to
// this one counts as different.
const QColor privacyObsidian = QColor::fromRgbF(0.025f, 0.035f, 0.09f);

// Gives null while the card does not exist yet, which the sheet test uses to wait for the page to
// load. The root may be the page itself or a window's content item.
QQuickItem *privacyCard(QQuickItem *root, const QString &id)
{
    return QmlTestHarness::findItem(root, u"privacyClaim_"_qs + id);
}

// Searching from the card rather than the page is what picks the right part, since all five cards
// use the same part names. The name must be null-terminated, as fromUtf16 gets no length.
QQuickItem *privacyPart(QQuickItem *card, const char16_t *name)
{
    return QmlTestHarness::findItem(card, QString::fromUtf16(name));
}

// isVisible() is the effective visibility, so details inside a hidden ancestor count as not shown.
// Both the card and its details item must exist, because neither pointer is checked here.
bool privacyDetailsShown(QQuickItem *card)
{
    return privacyPart(card, u"privacyClaimDetails")->isVisible();
}

// A failed ASSERT here returns from this helper only; the calling test records the failure and
// runs on.
void clickPrivacyItem(QQuickWindow *window, QQuickItem *target)
{
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(target->isVisible());
    // The event needs window coordinates, so the item's own centre is mapped to the scene: an 80 ×
    // 30 item placed unscaled at (100, 200) is clicked at (140, 215).
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
}

void pressEscapeIn(QQuickWindow *window)
{
    // requestActivate() only asks for activation and returns at once, so the key is held back
    // until the window is active and its focus item can receive it.
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, Qt::Key_Escape);
}

struct PrivacyTransparencyReset
{
    // The preferences are one shared instance, so a value left on would reach later tests. Doing
    // this in a destructor covers the early return of a failed ASSERT too. It sets false, not
    // whatever was set before the test.
    ~PrivacyTransparencyReset() { AccessibilityPreferences::instance()->setReduceTransparency(false); }
};

} // namespace

// Five cards in order, all collapsed; each is read with its claim as label and fact and way to check
// it as value, also while collapsed.
TEST(PrivacyViewScreen, ShowsTheFiveClaimsCollapsedAndReadsEachWhole)
{
    SettingsScreenHarness screen(privacyPageSource, {}, QSize(760, 640));
    ASSERT_TRUE(screen.shows(u"privacyView"_qs));
    EXPECT_EQ(screen.item(u"privacyTitle"_qs)->property("text").toString(), u"隐私说明"_qs);

    const QList<PrivacyClaim> &claims = PrivacyDisclosure::claims();
    // This has to stop the test on a mismatch, because the loop below indexes claims with
    // positions from privacyClaimOrder.
    ASSERT_EQ(claims.size(), privacyClaimOrder.size());
    AccessibleTree::activate();
    const QList<AccessibleNode> nodes = AccessibleTree::collect(screen.item(u"privacyView"_qs));
    // Starting below zero lets a first card at y = 0 pass. The comparison is strict, so two cards
    // on the same row would fail.
    qreal previousTop = -1;
    for (qsizetype i = 0; i < privacyClaimOrder.size(); ++i) {
        SCOPED_TRACE(privacyClaimOrder[i].toStdString());
        QQuickItem *card = screen.item(u"privacyClaim_"_qs + privacyClaimOrder[i]);
        ASSERT_NE(card, nullptr);
        const qreal top = card->mapToScene(QPointF()).y();
        EXPECT_GT(top, previousTop);
        previousTop = top;
        EXPECT_EQ(privacyPart(card, u"privacyClaimText")->property("text").toString(), claims[i].claim);
        EXPECT_FALSE(privacyDetailsShown(card));
        EXPECT_FALSE(card->property("expanded").toBool());

        // The node is looked up by its label and then matched to the card item, so a label carried
        // by some inner part instead of the card would not pass.
        const AccessibleNode *node = AccessibleTree::find(nodes, PrivacyScreenTexts::cardLabel(claims[i]));
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->item, card);
        EXPECT_EQ(node->description, u"可验证事实："_qs + claims[i].verifiableFact + u" 如何自行验证："_qs +
                                         claims[i].howToVerify);
    }
    EXPECT_EQ(AccessibleTree::problems(screen.item(u"privacyView"_qs)), QStringList());
    screen.savePicture(u"privacy-collapsed.png"_qs);
}

// Each card opens and closes on its own: opening one leaves the others as they are.
TEST(PrivacyViewScreen, ExpandingOneCardLeavesTheOthersAsTheyAre)
{
    SettingsScreenHarness screen(privacyPageSource, {}, QSize(760, 640));
    QQuickItem *page = screen.item(u"privacyView"_qs);
    QQuickWindow *window = page->window();
    const QList<PrivacyClaim> &claims = PrivacyDisclosure::claims();

    clickPrivacyItem(window, privacyPart(privacyCard(page, u"read-only-scan"_qs), u"privacyClaimToggle"));
    // The details are polled because they need not be visible as soon as the click returns.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return privacyDetailsShown(privacyCard(page, u"read-only-scan"_qs)); }));
    QQuickItem *opened = privacyCard(page, u"read-only-scan"_qs);
    EXPECT_EQ(privacyPart(opened, u"privacyClaimFact")->property("text").toString(),
              claims[1].verifiableFact);
    EXPECT_EQ(privacyPart(opened, u"privacyClaimVerification")->property("text").toString(),
              claims[1].howToVerify);
    for (const QString &id : privacyClaimOrder) {
        if (id != u"read-only-scan") {
            EXPECT_FALSE(privacyDetailsShown(privacyCard(page, id))) << id.toStdString();
        }
    }
    screen.savePicture(u"privacy-one-expanded.png"_qs);

    // The second card is opened while the first is still open, then the first is closed. The end
    // state therefore shows both directions: closing "read-only-scan" leaves "trash-only" open,
    // and the untouched "no-upload" stays collapsed.
    clickPrivacyItem(window, privacyPart(privacyCard(page, u"trash-only"_qs), u"privacyClaimToggle"));
    clickPrivacyItem(window, privacyPart(privacyCard(page, u"read-only-scan"_qs), u"privacyClaimToggle"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !privacyDetailsShown(privacyCard(page, u"read-only-scan"_qs)); }));
    EXPECT_TRUE(privacyDetailsShown(privacyCard(page, u"trash-only"_qs)));
    EXPECT_FALSE(privacyDetailsShown(privacyCard(page, u"no-upload"_qs)));
}

// Under Reduce Transparency every card is drawn on solid obsidian, and on the material again after.
TEST(PrivacyViewScreen, ReduceTransparencyDrawsEveryCardOnSolidObsidian)
{
    // Declared before the screen so that it is destroyed after it: the preference goes back only
    // once the page is gone.
    PrivacyTransparencyReset reset;
    SettingsScreenHarness screen(privacyPageSource, {}, QSize(760, 640));
    QQuickItem *page = screen.item(u"privacyView"_qs);
    // The first false gives the baseline, and the last one shows that the change is undone and not
    // just applied once.
    for (const bool reduce : {false, true, false}) {
        SCOPED_TRACE(reduce);
        AccessibilityPreferences::instance()->setReduceTransparency(reduce);
        // Comparing the result of == with reduce covers both states in one line: obsidian is
        // required when it is true and ruled out when it is false. The colour is read straight
        // after the switch, so one that faded in would fail.
        for (const QString &id : privacyClaimOrder)
            EXPECT_EQ(privacyCard(page, id)->property("color").value<QColor>() == privacyObsidian, reduce)
                << id.toStdString();
        if (reduce)
            screen.savePicture(u"privacy-reduce-transparency.png"_qs);
    }
}

// Escape and "关闭" each ask the presenter once to end the page.
TEST(PrivacyViewScreen, EscapeAndCloseAskToEndThePage)
{
    SettingsScreenHarness screen(privacyPageSource, {}, QSize(760, 640));
    QQuickWindow *window = screen.item(u"privacyView"_qs)->window();
    // Escape only raises the request; nothing in this host removes the page, so the same page can
    // still take the click on the close button and bring the count from 1 to 2.
    pressEscapeIn(window);
    EXPECT_EQ(screen.screen()->property("dismissCount").toInt(), 1);
    screen.click(u"privacyClose"_qs);
    EXPECT_EQ(screen.screen()->property("dismissCount").toInt(), 2);
}

// The sheet: a modal window of at least 720 × 560 over its host; Escape and "关闭" end it with one
// closed() each, and the next opening starts with every card collapsed again.
TEST(PrivacySheetScreen, OpensModalAndClosesOnceOnEscapeOrClose)
{
    SettingsScreenHarness host(privacyHostSource, {}, QSize(720, 560));
    QObject *sheet = host.screen()->findChild<QObject *>(u"privacySheet"_qs);
    ASSERT_NE(sheet, nullptr);
    // The window is found among the sheet's children before the first opening, so it has to exist
    // while still hidden.
    auto *window = sheet->findChild<QQuickWindow *>(u"privacySheetWindow"_qs);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(sheet->property("shown").toBool());
    QQuickWindow *hostWindow = host.item(u"privacySheet"_qs)->window();

    // Two rounds on the same sheet: the first ends by Escape, the second reopens it and ends by
    // the button.
    const struct
    {
        bool byEscape;
        const char16_t *picture;
    } closings[] = {{true, u"privacy-sheet.png"}, {false, u"privacy-sheet-reopened.png"}};
    int expectedClosed = 0;
    for (const auto &c : closings) {
        SCOPED_TRACE(c.byEscape ? "Escape" : "关闭");
        ASSERT_TRUE(QMetaObject::invokeMethod(sheet, "open"));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        EXPECT_TRUE(sheet->property("shown").toBool());
        EXPECT_EQ(window->modality(), Qt::WindowModal);
        EXPECT_EQ(window->transientParent(), hostWindow);
        EXPECT_GE(window->minimumWidth(), 720);
        EXPECT_GE(window->minimumHeight(), 560);
        EXPECT_GE(window->width(), 720);
        EXPECT_GE(window->height(), 560);

        QQuickItem *page = window->contentItem();
        // An exposed window need not have its page loaded, so one card is awaited before any card
        // is dereferenced.
        ASSERT_TRUE(QTest::qWaitFor([&] { return privacyCard(page, u"local-storage"_qs) != nullptr; }));
        for (const QString &id : privacyClaimOrder)
            EXPECT_FALSE(privacyDetailsShown(privacyCard(page, id))) << id.toStdString();
        // This card is left open when the sheet closes, which gives the collapsed check of the
        // second round something to prove.
        clickPrivacyItem(window, privacyPart(privacyCard(page, u"local-storage"_qs), u"privacyClaimToggle"));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return privacyDetailsShown(privacyCard(page, u"local-storage"_qs)); }));
        EXPECT_TRUE(window->grabWindow().save(testPicturePath(QString::fromUtf16(c.picture))));

        if (c.byEscape)
            pressEscapeIn(window);
        else
            clickPrivacyItem(window, QmlTestHarness::findItem(page, u"privacyClose"_qs));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }));
        ++expectedClosed;
        // The count is exact, 1 after Escape and 2 after the button, so a closing that reported
        // twice would fail in its own round.
        EXPECT_EQ(host.screen()->property("closedCount").toInt(), expectedClosed);
        EXPECT_FALSE(sheet->property("shown").toBool());
    }
    // Deletions queued with deleteLater are delivered explicitly, then the remaining events, so
    // that a late extra closed() during teardown would still push the count past 2.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_EQ(host.screen()->property("closedCount").toInt(), expectedClosed);
}
