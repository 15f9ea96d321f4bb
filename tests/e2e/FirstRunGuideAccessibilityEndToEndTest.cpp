#include "ApplicationWindowFixture.h"

#include "AccessibilityPreferences.h"
#include "AccessibleTree.h"
#include "AppNavigationState.h"
#include "OnboardingViewModel.h"
#include "QmlTestHarness.h"
#include "TestPictures.h"

#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

// How far two pictures of one card differ: the mean over every pixel and channel, and the largest
// difference of one channel, both as a share of the full range.
struct GuideCardDifference
{
    double mean = 0;
    double largest = 0;
};

GuideCardDifference guideCardDifference(const QImage &first, const QImage &second)
{
    GuideCardDifference difference;
    const QImage a = first.convertToFormat(QImage::Format_RGB32);
    const QImage b = second.convertToFormat(QImage::Format_RGB32);
    if (a.size() != b.size() || a.isNull())
        return {1, 1};
    double total = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *lineA = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *lineB = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            for (const int channel : {std::abs(qRed(lineA[x]) - qRed(lineB[x])),
                                      std::abs(qGreen(lineA[x]) - qGreen(lineB[x])),
                                      std::abs(qBlue(lineA[x]) - qBlue(lineB[x]))}) {
                total += channel;
                difference.largest = std::max(difference.largest, channel / 255.0);
            }
        }
    }
    difference.mean = total / (255.0 * 3 * a.width() * a.height());
    return difference;
}

// The first-run guide over the real main window, from the first launch on.
class FirstRunGuideAccessibilityEndToEndTest : public InjectedServicesWindowFixture
{
protected:
    FirstRunGuideAccessibilityEndToEndTest()
        : InjectedServicesWindowFixture(TemporaryHome::FirstRunGuide::neverFinished)
    {
    }
    void SetUp() override
    {
        InjectedServicesWindowFixture::SetUp();
        // As a screen reader arrives: the texts already shown are taken into the tree.
        AccessibleTree::activate();
        window()->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
        ASSERT_TRUE(waitForItem("onboardingView"));
    }
    void TearDown() override
    {
        AccessibilityPreferences::instance()->setReduceTransparency(false);
        InjectedServicesWindowFixture::TearDown();
    }

    // A page of one colour over the whole window content below the guide, with large dark text on it
    // when `withText`; null to show the overview again.
    void coverPage(const char *colour, bool withText)
    {
        m_cover.reset();
        if (!colour)
            return;
        QQuickItem *layer = item("onboardingLayer");
        QQmlComponent component(qmlEngine(layer));
        component.setData(QByteArray("import QtQuick\nRectangle {\n    color: \"") + colour +
                              "\"\n    Column {\n        visible: " + (withText ? "true" : "false") +
                              "\n        anchors.centerIn: parent\n"
                              "        Text { text: \"96\"; color: \"black\"; font.pixelSize: 200; font.bold: true }\n"
                              "        Text { text: \"内存压力 正常 判断依据与限制\"; color: \"black\"; font.pixelSize: 40 }\n"
                              "    }\n}\n",
                          QUrl());
        m_cover.reset(qobject_cast<QQuickItem *>(component.create()));
        ASSERT_NE(m_cover, nullptr) << component.errorString().toStdString();
        m_cover->setParentItem(layer->parentItem());
        m_cover->setSize(layer->size());
        m_cover->stackBefore(layer);
    }
    QImage card()
    {
        QTest::qWait(100);
        // Inside the rounded corners, where the backdrop shows.
        QQuickItem *guide = item("onboardingView");
        const qreal radius = guide->property("radius").toReal();
        const QRect area =
            guide->mapRectToScene(QRectF(radius, radius, guide->width() - 2 * radius, guide->height() - 2 * radius))
                .toAlignedRect();
        return window()->grabWindow().copy(area);
    }

    std::unique_ptr<QQuickItem> m_cover;
    QQuickItem *focused() const { return window()->activeFocusItem(); }
    QString focusedName() const { return focused() ? focused()->objectName() : u"(nothing)"_qs; }
    void press(QWindow *in, Qt::Key key) { QTest::keyClick(in, key); }
};

// Each screen of the guide reads as a dialog named by the screen's title, with its texts, its
// principle rows and the permission summary as assistive technology should find them, and keeps the
// rules every screen keeps.
TEST_F(FirstRunGuideAccessibilityEndToEndTest, EachScreenReadsAsADialogNamedByItsTitle)
{
    const struct
    {
        QString title;
        QString position;
        QStringList rows;
        QString back;
    } screens[]{
        {u"先看清楚"_qs, u"第 1 / 3 屏"_qs, {u"安全原则 只读扫描"_qs, u"安全原则 默认不选"_qs}, u"已在第一屏"_qs},
        {u"只做一件事"_qs, u"第 2 / 3 屏"_qs, {u"安全原则 只进废纸篓"_qs, u"安全原则 本地处理"_qs}, u"回到先看清楚"_qs},
        {u"权限按需"_qs, u"第 3 / 3 屏"_qs, {u"权限按需说明"_qs}, u"回到只做一件事"_qs},
    };
    for (const auto &screen : screens) {
        SCOPED_TRACE(screen.title.toStdString());
        ASSERT_TRUE(QTest::qWaitFor([&] { return item("onboardingPosition")->property("text") == screen.position; }));
        const QList<AccessibleNode> nodes = AccessibleTree::collect(window()->contentItem());
        const AccessibleNode *dialog = AccessibleTree::find(nodes, screen.title, QAccessible::Dialog);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->item, item("onboardingView"));
        EXPECT_NE(AccessibleTree::find(nodes, screen.title, QAccessible::Heading), nullptr);
        const AccessibleNode *position = AccessibleTree::find(nodes, u"引导进度"_qs, QAccessible::StaticText);
        ASSERT_NE(position, nullptr);
        EXPECT_EQ(position->description, screen.position);
        for (const QString &row : screen.rows)
            EXPECT_NE(AccessibleTree::find(nodes, row, QAccessible::StaticText), nullptr) << row.toStdString();
        const AccessibleNode *back = AccessibleTree::find(nodes, u"返回上一屏"_qs, QAccessible::Button);
        ASSERT_NE(back, nullptr);
        // The button's own label first, since its name says otherwise, then where it leads.
        EXPECT_EQ(back->description, u"上一步，"_qs + screen.back);
        // The position is read once, by 引导进度: 下一步 does not say it again.
        if (const AccessibleNode *next = AccessibleTree::find(nodes, u"进入下一屏"_qs, QAccessible::Button)) {
            EXPECT_FALSE(next->description.contains(screen.position)) << next->description.toStdString();
        }
        const QStringList problems = AccessibleTree::problems(item("onboardingLayer"));
        EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
        savePicture(u"guide-accessibility-"_qs + screen.position.mid(2, 1) + u".png"_qs);
        m_app->onboarding()->next();
    }
}

// Return moves the guide on from the button the keyboard starts on, Tab walks its enabled buttons in
// reading order, and on the last screen the focus stands on "开始使用", never on the hidden "下一步".
// Once the guide ends, the focus goes to the control that asked for it again while that control's
// window is in front, else to the first sidebar entry.
TEST_F(FirstRunGuideAccessibilityEndToEndTest, ReturnAdvancesAndTheFocusEndsWhereTheGuideWasAskedFor)
{
    const struct
    {
        const char *name;
        // Where "重新查看首次使用" is pressed: nowhere (the first launch), the settings section of the
        // main window, or the settings window.
        const char *opener;
        // Whether the second screen is left through "跳过", which is then disabled, or "下一步".
        bool skips;
        const char *focusAfter;
    } cases[]{
        {"first launch", "", false, "sectionRow-overview"},
        {"reopened from the settings section", "section", true, "reopenOnboardingButton"},
        {"reopened from the settings window", "window", false, "sectionRow-overview"},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        QQuickWindow *openerWindow = window();
        if (qstrcmp(row.opener, "section") == 0) {
            m_app->navigation()->request(AppSection::settings);
            ASSERT_TRUE(waitForItem("reopenOnboardingButton"));
        } else if (qstrcmp(row.opener, "window") == 0) {
            m_app->openWindow(u"settings"_qs);
            openerWindow = m_app->settingsWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(openerWindow));
        }
        if (openerWindow != window() || qstrlen(row.opener) > 0) {
            QQuickItem *reopen = QmlTestHarness::findItem(openerWindow->contentItem(), u"reopenOnboardingButton"_qs);
            ASSERT_NE(reopen, nullptr);
            ASSERT_TRUE(QTest::qWaitFor([&] { return reopen->isVisible() && reopen->isEnabled(); }));
            reopen->forceActiveFocus(Qt::TabFocusReason);
            press(openerWindow, Qt::Key_Return);
            ASSERT_TRUE(waitForItem("onboardingView"));
            ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return focusedName() == u"onboardingNext"; })) << focusedName().toStdString();

        // "上一步" waits on the first screen: Tab goes round "跳过" and "下一步".
        press(window(), Qt::Key_Tab);
        EXPECT_EQ(focusedName().toStdString(), "onboardingSkip");
        press(window(), Qt::Key_Tab);
        EXPECT_EQ(focusedName().toStdString(), "onboardingNext");
        press(window(), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_app->onboarding()->stepIndex() == 1; }));
        EXPECT_EQ(focusedName().toStdString(), "onboardingNext");
        QStringList stops;
        for (int step = 0; step < 3; ++step) {
            press(window(), Qt::Key_Tab);
            stops.append(focusedName());
        }
        EXPECT_EQ(stops.join(u", ").toStdString(), "onboardingBack, onboardingSkip, onboardingNext");

        if (row.skips)
            press(window(), Qt::Key_Backtab);
        press(window(), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_app->onboarding()->stepIndex() == 2; }));
        EXPECT_TRUE(QTest::qWaitFor([&] { return focusedName() == u"onboardingFinish"; })) << focusedName().toStdString();
        QQuickItem *ring = QmlTestHarness::findItem(focused(), u"focusRing"_qs);
        EXPECT_TRUE(ring && ring->isVisible()) << "the ring follows the keyboard to 开始使用";
        savePicture(u"guide-keyboard-last-screen.png"_qs);

        press(window(), Qt::Key_Return);
        ASSERT_TRUE(waitUntilHidden("onboardingLayer"));
        EXPECT_FALSE(m_app->onboarding()->isPresented());
        EXPECT_TRUE(QTest::qWaitFor([&] { return focusedName() == QString::fromLatin1(row.focusAfter); }))
            << focusedName().toStdString();
        if (qstrcmp(row.opener, "window") == 0)
            m_app->settingsWindow()->close();
    }
}

// Nothing of the page below can be read through the guide's card, with its material or under Reduce
// Transparency: its pixels barely move between the dark overview and a white page with large black
// text, and not at all between that page and the same page without its text.
TEST_F(FirstRunGuideAccessibilityEndToEndTest, NothingOfThePageBelowShowsThroughTheCard)
{
    for (const bool reduceTransparency : {false, true}) {
        SCOPED_TRACE(reduceTransparency ? "reduce transparency" : "material");
        AccessibilityPreferences::instance()->setReduceTransparency(reduceTransparency);
        const QString suffix = reduceTransparency ? u"-solid.png"_qs : u".png"_qs;
        coverPage(nullptr, false);
        const QImage overOverview = card();
        savePicture(u"guide-over-overview"_qs + suffix);
        coverPage("white", true);
        const QImage overText = card();
        savePicture(u"guide-over-bright-text"_qs + suffix);
        coverPage("white", false);
        const QImage overPlain = card();

        const GuideCardDifference darkToBright = guideCardDifference(overOverview, overText);
        EXPECT_LT(darkToBright.mean, 0.03);
        const GuideCardDifference textToPlain = guideCardDifference(overText, overPlain);
        EXPECT_LE(textToPlain.largest, 1 / 255.0) << "the text of the page below shows in the card";
    }
}

} // namespace
