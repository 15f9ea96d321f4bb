#include "ApplicationWindowFixture.h"

#include "AccessibleTree.h"
#include "QmlTestHarness.h"

#include <QAccessibleInterface>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace {

// The About window of the running application and its two text sheets, as a screen reader and the
// keyboard take them.
class AboutAccessibilityEndToEndTest : public ApplicationWindowFixture
{
protected:
    void SetUp() override
    {
        ApplicationWindowFixture::SetUp();
        // As a screen reader arrives: the texts already shown are taken into the tree.
        AccessibleTree::activate();
        m_app->openWindow(u"about"_qs);
        ASSERT_NE(about(), nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(about()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return aboutItem("about.checkUpdates") != nullptr; }));
    }

    static QQuickWindow *shownWindow(const QString &title)
    {
        for (QWindow *shown : QGuiApplication::topLevelWindows()) {
            if (shown->title() == title && shown->isVisible())
                return qobject_cast<QQuickWindow *>(shown);
        }
        return nullptr;
    }
    static QQuickWindow *about() { return shownWindow(u"关于 Mire Lune"_qs); }
    static QQuickItem *aboutItem(const char *name)
    {
        return QmlTestHarness::findItem(about()->contentItem(), QString::fromLatin1(name));
    }
    static QString focusedName(QQuickWindow *in)
    {
        QQuickItem *focused = in ? in->activeFocusItem() : nullptr;
        return focused ? focused->objectName() : u"(nothing)"_qs;
    }
    static void expectReadable(QQuickItem *root, const char *state, const QStringList &names,
                               QAccessible::Role role = QAccessible::NoRole)
    {
        // Waits for a phase's content to fade in: until then it is not shown.
        QList<AccessibleNode> nodes;
        const bool allShown = QTest::qWaitFor([&] {
            nodes = AccessibleTree::collect(root);
            return std::all_of(names.begin(), names.end(),
                               [&](const QString &name) { return AccessibleTree::find(nodes, name, role); });
        });
        Q_UNUSED(allShown); // the names missing are reported below
        for (const QString &name : names)
            EXPECT_NE(AccessibleTree::find(nodes, name, role), nullptr) << state << ": " << name.toStdString();
        const QStringList problems = AccessibleTree::problems(root);
        EXPECT_TRUE(problems.isEmpty()) << state << ":\n" << problems.join(u'\n').toStdString();
    }
};

} // namespace

// The page reads its name, version and copyright, names its buttons by their labels and reads an
// update failure; each text sheet reads as a dialog named by its title whose text is readable and
// keeps clear of the scroll bar.
TEST_F(AboutAccessibilityEndToEndTest, ThePageAndBothSheetsReadTheirTexts)
{
    const QString version = aboutItem("about.version")->property("text").toString();
    const QString copyright = aboutItem("about.copyright")->property("text").toString();
    ASSERT_FALSE(version.isEmpty());
    expectReadable(about()->contentItem(), "idle",
                   {u"Mire Lune"_qs, version, copyright, u"Mire Lune 图标"_qs, u"许可证"_qs, u"更新日志"_qs,
                    u"检查更新…"_qs});
    savePicture(about(), u"about-accessibility-idle.png"_qs);

    QTest::mouseClick(about(), Qt::LeftButton, {},
                      aboutItem("about.checkUpdates")->mapToScene(QPointF(10, 10)).toPoint());
    ASSERT_TRUE(QTest::qWaitFor([&] { return aboutItem("about.updateRetry") != nullptr; }, 20000));
    const QString failure = aboutItem("about.updateStatus")->property("text").toString();
    ASSERT_TRUE(failure.startsWith(u"检查失败：")) << failure.toStdString();
    expectReadable(about()->contentItem(), "failed", {failure, u"重试"_qs});
    savePicture(about(), u"about-accessibility-failed.png"_qs);

    for (const auto &[button, title] : {std::pair{"about.license", u"许可证"_qs}, std::pair{"about.changelog", u"更新日志"_qs}}) {
        SCOPED_TRACE(button);
        QQuickItem *opener = aboutItem(button);
        QTest::mouseClick(about(), Qt::LeftButton, {}, opener->mapToScene(QPointF(10, 10)).toPoint());
        ASSERT_TRUE(QTest::qWaitFor([&] { return shownWindow(title) != nullptr; }));
        QQuickWindow *sheet = shownWindow(title);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
        QQuickItem *text = QmlTestHarness::findItem(sheet->contentItem(), u"bundledText"_qs);
        ASSERT_NE(text, nullptr);
        const QString shown = text->property("text").toString();
        ASSERT_FALSE(shown.isEmpty());
        const QList<AccessibleNode> nodes = AccessibleTree::collect(sheet->contentItem());
        // The sheet's window is named by its title, once: nothing inside it is a dialog named so again.
        EXPECT_EQ(QAccessible::queryAccessibleInterface(sheet)->text(QAccessible::Name), title);
        EXPECT_EQ(AccessibleTree::find(nodes, title, QAccessible::Dialog), nullptr);
        const auto textNode = std::find_if(nodes.begin(), nodes.end(),
                                           [&](const AccessibleNode &node) { return node.item == text; });
        ASSERT_NE(textNode, nodes.end());
        EXPECT_EQ(int(textNode->role), int(QAccessible::EditableText));
        EXPECT_FALSE(textNode->isInteractive()) << "the text reads as read-only text";
        expectReadable(sheet->contentItem(), "sheet", {u"关闭"_qs});

        // The text ends left of the scroll bar that lies over the view.
        const QRectF textArea = text->mapRectToScene(QRectF(0, 0, text->width(), text->height()));
        QQuickItem *scrollBar = nullptr;
        QList<QQuickItem *> pending{sheet->contentItem()};
        while (!pending.isEmpty() && !scrollBar) {
            QQuickItem *current = pending.takeFirst();
            if (current->inherits("QQuickScrollBar") && current->isVisible() &&
                current->property("orientation").toInt() == Qt::Vertical)
                scrollBar = current;
            pending.append(current->childItems());
        }
        ASSERT_NE(scrollBar, nullptr);
        const QRectF barArea = scrollBar->mapRectToScene(QRectF(0, 0, scrollBar->width(), scrollBar->height()));
        EXPECT_LE(textArea.right(), barArea.left()) << "the text runs under the scroll bar";
        savePicture(sheet, u"about-accessibility-sheet-"_qs + QString::fromLatin1(button).mid(6) + u".png"_qs);
        QTest::keyClick(sheet, Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return shownWindow(title) == nullptr; }));
    }
}

// The window opens on its first button and Tab walks the page's buttons in reading order; Return on
// "许可证" or "更新日志" opens its sheet, and after Escape closes it the focus is back on the button
// that opened it.
TEST_F(AboutAccessibilityEndToEndTest, ReturnOpensEachSheetAndEscapeGivesTheFocusBack)
{
    // The window opens with the keyboard on its first button.
    EXPECT_TRUE(QTest::qWaitFor([&] { return focusedName(about()) == u"about.license"; }))
        << focusedName(about()).toStdString();
    QStringList stops;
    for (int step = 0; step < 3; ++step) {
        QTest::keyClick(about(), Qt::Key_Tab);
        stops.append(focusedName(about()));
    }
    EXPECT_EQ(stops.join(u", ").toStdString(), "about.changelog, about.checkUpdates, about.license");

    for (const auto &[button, title] : {std::pair{"about.license", u"许可证"_qs}, std::pair{"about.changelog", u"更新日志"_qs}}) {
        SCOPED_TRACE(button);
        aboutItem(button)->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(about(), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return shownWindow(title) != nullptr; }));
        QQuickWindow *sheet = shownWindow(title);
        ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
        QTest::keyClick(sheet, Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return shownWindow(title) == nullptr; }));
        ASSERT_TRUE(QTest::qWaitForWindowActive(about()));
        EXPECT_EQ(focusedName(about()).toStdString(), button);
        QQuickItem *ring = QmlTestHarness::findItem(aboutItem(button), u"focusRing"_qs);
        EXPECT_TRUE(ring && ring->isVisible()) << "the ring shows where the focus came back";
    }
}
