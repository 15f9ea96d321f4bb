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
const QByteArray privacyPage = R"(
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
const QByteArray privacyHost = R"(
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

const QStringList claimOrder{u"no-upload"_qs, u"read-only-scan"_qs, u"trash-only"_qs, u"local-storage"_qs,
                             u"no-telemetry"_qs};

const QColor obsidian = QColor::fromRgbF(0.025f, 0.035f, 0.09f);

QQuickItem *claimCard(QQuickItem *root, const QString &id)
{
    return QmlTestHarness::findItem(root, u"privacyClaim_"_qs + id);
}

QQuickItem *within(QQuickItem *card, const char16_t *name)
{
    return QmlTestHarness::findItem(card, QString::fromUtf16(name));
}

bool detailsShown(QQuickItem *card)
{
    return within(card, u"privacyClaimDetails")->isVisible();
}

void clickItem(QQuickWindow *window, QQuickItem *target)
{
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(target->isVisible());
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
}

void pressEscape(QQuickWindow *window)
{
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, Qt::Key_Escape);
}

struct ReduceTransparencyReset
{
    ~ReduceTransparencyReset() { AccessibilityPreferences::instance()->setReduceTransparency(false); }
};

} // namespace

// Five cards in order, all collapsed; each is read with its claim as label and fact and way to check
// it as value, also while collapsed.
TEST(PrivacyViewScreen, ShowsTheFiveClaimsCollapsedAndReadsEachWhole)
{
    SettingsScreenHarness screen(privacyPage, {}, QSize(760, 640));
    ASSERT_TRUE(screen.shows(u"privacyView"_qs));
    EXPECT_EQ(screen.item(u"privacyTitle"_qs)->property("text").toString(), u"隐私说明"_qs);

    const QList<PrivacyClaim> &claims = PrivacyDisclosure::claims();
    ASSERT_EQ(claims.size(), claimOrder.size());
    AccessibleTree::activate();
    const QList<AccessibleNode> nodes = AccessibleTree::collect(screen.item(u"privacyView"_qs));
    qreal previousTop = -1;
    for (qsizetype i = 0; i < claimOrder.size(); ++i) {
        SCOPED_TRACE(claimOrder[i].toStdString());
        QQuickItem *card = screen.item(u"privacyClaim_"_qs + claimOrder[i]);
        ASSERT_NE(card, nullptr);
        const qreal top = card->mapToScene(QPointF()).y();
        EXPECT_GT(top, previousTop);
        previousTop = top;
        EXPECT_EQ(within(card, u"privacyClaimText")->property("text").toString(), claims[i].claim);
        EXPECT_FALSE(detailsShown(card));
        EXPECT_FALSE(card->property("expanded").toBool());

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
    SettingsScreenHarness screen(privacyPage, {}, QSize(760, 640));
    QQuickItem *page = screen.item(u"privacyView"_qs);
    QQuickWindow *window = page->window();
    const QList<PrivacyClaim> &claims = PrivacyDisclosure::claims();

    clickItem(window, within(claimCard(page, u"read-only-scan"_qs), u"privacyClaimToggle"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return detailsShown(claimCard(page, u"read-only-scan"_qs)); }));
    QQuickItem *opened = claimCard(page, u"read-only-scan"_qs);
    EXPECT_EQ(within(opened, u"privacyClaimFact")->property("text").toString(), claims[1].verifiableFact);
    EXPECT_EQ(within(opened, u"privacyClaimVerification")->property("text").toString(),
              claims[1].howToVerify);
    for (const QString &id : claimOrder) {
        if (id != u"read-only-scan")
            EXPECT_FALSE(detailsShown(claimCard(page, id))) << id.toStdString();
    }
    screen.savePicture(u"privacy-one-expanded.png"_qs);

    clickItem(window, within(claimCard(page, u"trash-only"_qs), u"privacyClaimToggle"));
    clickItem(window, within(claimCard(page, u"read-only-scan"_qs), u"privacyClaimToggle"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !detailsShown(claimCard(page, u"read-only-scan"_qs)); }));
    EXPECT_TRUE(detailsShown(claimCard(page, u"trash-only"_qs)));
    EXPECT_FALSE(detailsShown(claimCard(page, u"no-upload"_qs)));
}

// Under Reduce Transparency every card is drawn on solid obsidian, and on the material again after.
TEST(PrivacyViewScreen, ReduceTransparencyDrawsEveryCardOnSolidObsidian)
{
    ReduceTransparencyReset reset;
    SettingsScreenHarness screen(privacyPage, {}, QSize(760, 640));
    QQuickItem *page = screen.item(u"privacyView"_qs);
    for (const bool reduce : {false, true, false}) {
        SCOPED_TRACE(reduce);
        AccessibilityPreferences::instance()->setReduceTransparency(reduce);
        for (const QString &id : claimOrder)
            EXPECT_EQ(claimCard(page, id)->property("color").value<QColor>() == obsidian, reduce)
                << id.toStdString();
        if (reduce)
            screen.savePicture(u"privacy-reduce-transparency.png"_qs);
    }
}

// Escape and "关闭" each ask the presenter once to end the page.
TEST(PrivacyViewScreen, EscapeAndCloseAskToEndThePage)
{
    SettingsScreenHarness screen(privacyPage, {}, QSize(760, 640));
    QQuickWindow *window = screen.item(u"privacyView"_qs)->window();
    pressEscape(window);
    EXPECT_EQ(screen.screen()->property("dismissCount").toInt(), 1);
    screen.click(u"privacyClose"_qs);
    EXPECT_EQ(screen.screen()->property("dismissCount").toInt(), 2);
}

// The sheet: a modal window of at least 720 × 560 over its host; Escape and "关闭" end it with one
// closed() each, and the next opening starts with every card collapsed again.
TEST(PrivacySheetScreen, OpensModalAndClosesOnceOnEscapeOrClose)
{
    SettingsScreenHarness host(privacyHost, {}, QSize(720, 560));
    QObject *sheet = host.screen()->findChild<QObject *>(u"privacySheet"_qs);
    ASSERT_NE(sheet, nullptr);
    auto *window = sheet->findChild<QQuickWindow *>(u"privacySheetWindow"_qs);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(sheet->property("shown").toBool());
    QQuickWindow *hostWindow = host.item(u"privacySheet"_qs)->window();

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
        ASSERT_TRUE(QTest::qWaitFor([&] { return claimCard(page, u"local-storage"_qs) != nullptr; }));
        for (const QString &id : claimOrder)
            EXPECT_FALSE(detailsShown(claimCard(page, id))) << id.toStdString();
        clickItem(window, within(claimCard(page, u"local-storage"_qs), u"privacyClaimToggle"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return detailsShown(claimCard(page, u"local-storage"_qs)); }));
        EXPECT_TRUE(window->grabWindow().save(testPicturePath(QString::fromUtf16(c.picture))));

        if (c.byEscape)
            pressEscape(window);
        else
            clickItem(window, QmlTestHarness::findItem(page, u"privacyClose"_qs));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }));
        ++expectedClosed;
        EXPECT_EQ(host.screen()->property("closedCount").toInt(), expectedClosed);
        EXPECT_FALSE(sheet->property("shown").toBool());
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_EQ(host.screen()->property("closedCount").toInt(), expectedClosed);
}
