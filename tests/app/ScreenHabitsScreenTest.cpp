/*
 * Builds small QML screens in an active window, works them with key presses, clicks and pointer
 * moves, and checks where the focus goes, how overlays behave and what assistive technology reads.
 * ScreenHabitsScreen sets up the accessibility and Return handling, creates the screen and checks
 * for QML warnings when it goes. A single control is read through its QAccessibleInterface; a
 * whole screen goes through AccessibleTree, whose problems() is empty when the screen keeps the
 * rules and whose interfaceTreeTexts() gives the texts that can be heard. The tests of the screen
 * walk build a fresh screen for each case, so that no state carries over.
 */
#include "AccessibleText.h"
#include "AppEnvironment.h"
#include "AccessibleTree.h"
#include "ReadingRules.h"
#include "ControlAccessibleInterface.h"
#include "ReturnKeyPress.h"
#include "TextAccessibility.h"
#include "FocusScroller.h"
#include "QmlTestHarness.h"

#include <QAccessibleInterface>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A screen built in a harness window that has the keyboard focus, with accessibility on as for a
// screen reader.
class ScreenHabitsScreen
{
public:
    // Installs the handlers and switches accessibility on before the screen is created, so its
    // items are built with both in force. The wait at the end matters because key presses and
    // focus checks need an active window.
    explicit ScreenHabitsScreen(const QByteArray &source, QSize size = QSize(640, 480))
    {
        ControlAccessibleInterface::install();
        ReturnKeyPress::install();
        TextAccessibility::install();
        AccessibleTree::activate();
        m_root = m_harness.create(source, {}, size);
        // An EXPECT, since googletest's ASSERT macros return from the function and cannot be used
        // in a constructor.
        EXPECT_TRUE(m_root);
        m_harness.window()->requestActivate();
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_harness.window()));
    }
    // Checks the warnings at the very end, so those raised by a later click or key press count
    // too. It also runs when an ASSERT has ended the test early.
    ~ScreenHabitsScreen()
    {
        EXPECT_TRUE(m_harness.warnings().isEmpty()) << m_harness.warnings().join(u'\n').toStdString();
    }

    QQuickWindow *window() const { return m_harness.window(); }
    QQuickItem *item(const QString &name) const
    {
        return QmlTestHarness::findItem(window()->contentItem(), name);
    }
    // Empty when nothing has the focus or the focused item has no name, so a comparison with an
    // expected name fails and prints what it got.
    QString focusedName() const
    {
        return window()->activeFocusItem() ? window()->activeFocusItem()->objectName() : QString();
    }
    // The key goes to the window, which passes it to the focused item; the caller sets the focus
    // first.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) const
    {
        QTest::keyClick(window(), key, modifiers);
    }
    // Clicks the middle of the target. The ASSERT leaves only this method, so a test that passes
    // null goes on after the failure.
    void click(QQuickItem *target) const
    {
        ASSERT_TRUE(target);
        QTest::mouseClick(window(), Qt::LeftButton, {},
                          target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
    }
    // Moves to the same point that click() uses, so a click after a hover does not leave the
    // control. The target must not be null.
    void hover(QQuickItem *target) const
    {
        QTest::mouseMove(window(),
                         target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
    }
    // False for a hidden ring and also for a control that has none, so a test of absence needs a
    // control whose ring was seen before, as button1 and row36 are. The cast is there because
    // findItem takes a non-const item; nothing is changed.
    static bool ringShown(const QQuickItem *control)
    {
        const QQuickItem *ring =
            QmlTestHarness::findItem(const_cast<QQuickItem *>(control), QStringLiteral("focusRing"));
        return ring && ring->isVisible();
    }
    QStringList warnings() const { return m_harness.warnings(); }

private:
    QmlTestHarness m_harness;
    QObject *m_root = nullptr;
};

// Qt keeps the interface in its own cache: callers do not delete it, and may read it again after
// the control has changed.
QAccessibleInterface *screenHabitsReader(QQuickItem *item)
{
    return QAccessible::queryAccessibleInterface(item);
}

// The control's attached tooltip, which holds whether its tip is asked to show.
QObject *screenHabitsToolTip(QQuickItem *control)
{
    // The attached object is a QObject child of the control. Its class is private to Qt Quick
    // Controls, so it is recognised by class name. Null means that no tooltip has been attached.
    for (QObject *child : control->children()) {
        if (child->inherits("QQuickToolTipAttached"))
            return child;
    }
    return nullptr;
}

} // namespace

TEST(ScreenHabitsFocus, TheRingShowsForTheKeyboardOnlyAndTabScrollsEachButtonIntoView)
{
    ScreenHabitsScreen screen(R"(
import QtQuick
import QtQuick.Controls.Basic
import Mirelune.Style
Item {
    Flickable {
        objectName: "page"
        width: 400; height: 300
        contentHeight: column.height
        clip: true
        Column {
            id: column
            Repeater {
                model: 12
                delegate: Button {
                    required property int index
                    objectName: "button" + index
                    width: 200; height: 60
                    text: "按钮 " + index
                    FocusRing {}
                }
            }
        }
    }
}
)");
    QQuickItem *page = screen.item(QStringLiteral("page"));
    ASSERT_TRUE(page);
    // Each Tab has to move on by one button, so a stop that is skipped or added fails at its
    // index.
    for (int index = 0; index < 12; ++index) {
        screen.press(Qt::Key_Tab);
        QQuickItem *button = screen.item(u"button"_qs + QString::number(index));
        ASSERT_EQ(screen.focusedName(), button->objectName());
        EXPECT_TRUE(ScreenHabitsScreen::ringShown(button)) << index;
        EXPECT_TRUE(FocusScroller::isInView(button))
            << index << " at " << page->property("contentY").toReal();
    }
    // Twelve buttons 60 high make 720, and a view of 300 can scroll to 420 at most. The last
    // button spans 660 to 720, so the view has to be close to that end.
    EXPECT_GT(page->property("contentY").toReal(), 400.0);
    // Starts at 10 because the first loop left the focus on button11.
    for (int index = 10; index >= 0; --index) {
        screen.press(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_TRUE(FocusScroller::isInView(screen.item(u"button"_qs + QString::number(index)))) << index;
    }
    // The first button stands at 0, so the view has to come back all the way, not merely far
    // enough to show part of it.
    EXPECT_EQ(page->property("contentY").toReal(), 0.0);

    // A click gives the focus without the ring.
    QQuickItem *first = screen.item(QStringLiteral("button1"));
    // The focus is on button0 at this point, so the click really moves it.
    screen.click(first);
    EXPECT_TRUE(first->hasActiveFocus());
    EXPECT_FALSE(ScreenHabitsScreen::ringShown(first));
}

TEST(ScreenHabitsFocus, RevealMovesAViewByTheLeastThatShowsTheItemWithinItsRange)
{
    ScreenHabitsScreen screen(R"(
import QtQuick
Item {
    Flickable {
        objectName: "view"
        width: 400; height: 300
        contentHeight: 1000
        Rectangle { objectName: "target"; width: 100; height: 60 }
    }
}
)");
    QQuickItem *view = screen.item(QStringLiteral("view"));
    QQuickItem *target = screen.item(QStringLiteral("target"));
    struct Case
    {
        const char *what;
        // The first two place the target, startY is the offset before reveal(), and expectedY the
        // offset after it.
        qreal y, height, startY, expectedY;
    };
    // View 300 high over content 1000 high: offsets run from 0 to 700; the margin is 12.
    const Case cases[] = {
        {"already in view", 100, 60, 0, 0},
        {"below the view", 400, 60, 0, 460 + 12 - 300},
        {"above the view", 100, 60, 300, 100 - 12},
        {"taller than the view shows its top", 500, 400, 0, 500},
        {"at the end stops at the last offset", 950, 50, 0, 700},
        {"at the start stops at the first offset", 4, 40, 200, 0},
    };
    // One target serves all rows, so each row sets the offset, the place and the height anew. For
    // the target at 400 with height 60, the bottom at 460 plus 12 minus 300 gives 172. The target
    // at 950 would ask for 712 and is held at 700; the one at 4 would ask for -8 and is held at 0.
    // A target of 400 cannot fit into 300, so its top goes to the top of the view without the
    // margin.
    for (const Case &c : cases) {
        view->setProperty("contentY", c.startY);
        target->setY(c.y);
        target->setHeight(c.height);
        FocusScroller::reveal(target);
        // Read at once: reveal() sets the offset directly and does not animate it.
        EXPECT_DOUBLE_EQ(view->property("contentY").toReal(), c.expectedY) << c.what;
    }
}

TEST(ScreenHabitsFocus, ADisclosureOpenedFromTheKeyboardScrollsItsContentIntoView)
{
    // A page 300 high whose disclosure sits just above its bottom edge, its content of `lines`
    // blocks 40 high hidden until it opens.
    const auto page = [](int lines) -> QByteArray {
        // The disclosure starts at 232, after the spacer of 220 and the spacing of 12, so 68 of
        // the view is left for it. The spacer of 400 below gives the page room to scroll the
        // disclosure up to the top of the view.
        return QByteArray(R"(
import QtQuick
import QtQuick.Layouts
import Mirelune.Style
Item {
    Flickable {
        objectName: "view"
        width: 400; height: 300
        contentHeight: column.implicitHeight
        clip: true
        ColumnLayout {
            id: column
            width: 400
            spacing: 12
            Item { Layout.preferredHeight: 220 }
            InformationDisclosure {
                objectName: "disclosure"
                Layout.fillWidth: true
                title: "判断依据与限制"
                summary: "持续时间、能解决什么、不能解决什么"
                Repeater {
                    model: )") +
               QByteArray::number(lines) + R"(
                    delegate: Rectangle { Layout.fillWidth: true; implicitHeight: 40; color: "gray" }
                }
            }
            Item { Layout.preferredHeight: 400 }
        }
    }
}
)";
    };
    const struct
    {
        const char *name;
        int lines;
        // Two blocks take 80 and fit into the view of 300 along with the header; eight take 320
        // and cannot, even without it.
        bool fits;
    } rows[] = {{"shorter than the view", 2, true}, {"taller than the view", 8, false}};
    for (const auto &row : rows) {
        ScreenHabitsScreen screen(page(row.lines));
        QQuickItem *view = screen.item(QStringLiteral("view"));
        QQuickItem *disclosure = screen.item(QStringLiteral("disclosure"));
        QQuickItem *header = QmlTestHarness::findItem(disclosure, QStringLiteral("disclosureHeader"));
        ASSERT_TRUE(view && disclosure && header) << row.name;
        // The header is the first Tab stop of the page. It has to be in view before it is opened,
        // or the later scroll could come from the focus and not from the opening.
        screen.press(Qt::Key_Tab);
        ASSERT_TRUE(header->hasActiveFocus()) << row.name;
        ASSERT_TRUE(FocusScroller::isInView(header)) << row.name;
        screen.press(Qt::Key_Space);
        ASSERT_TRUE(disclosure->property("isExpanded").toBool()) << row.name;
        // Taken right after the key press and used in the failure messages alone, to show where
        // the block stood when it opened.
        const QRectF inView =
            disclosure->mapRectToItem(view, QRectF(0, 0, disclosure->width(), disclosure->height()));
        if (row.fits) {
            // Waits, because the content may take its height, and the view follow it, some time
            // after isExpanded has changed.
            EXPECT_TRUE(QTest::qWaitFor([&] { return FocusScroller::isInView(disclosure); }, 2000))
                << row.name << ": the block ends at " << inView.bottom();
        } else {
            // Its top edge, with the focused header, meets the top of the view; the content fills the rest.
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    // Mapped again on each poll, as the view may still be scrolling. Half a pixel
                    // of tolerance allows for a fractional offset.
                    const QRectF now = disclosure->mapRectToItem(
                        view, QRectF(0, 0, disclosure->width(), disclosure->height()));
                    return qAbs(now.top()) < 0.5;
                },
                2000))
                << row.name << ": the block starts at " << inView.top();
            // Bringing the content in must not push the focused header out of view.
            EXPECT_TRUE(FocusScroller::isInView(header)) << row.name;
        }
    }
}

TEST(ScreenHabitsFocus, AListIsOneTabStopWalkedRowByRowInOrderAndLeftAtItsEnds)
{
    ScreenHabitsScreen screen(R"(
import QtQuick
import QtQuick.Controls.Basic
import Mirelune.Style
Item {
    property int chosen: -1
    Button { objectName: "before"; text: "之前"; FocusRing {} }
    KeyboardListView {
        objectName: "list"
        y: 50; width: 300; height: 200
        clip: true
        model: 40
        onRowChosenByKeyboard: index => parent.chosen = index
        delegate: Button {
            required property int index
            objectName: "row" + index
            width: 300; height: 40
            text: "行 " + index
            focusPolicy: Qt.ClickFocus
            FocusRing {}
        }
    }
    Button { objectName: "after"; y: 270; text: "之后"; FocusRing {} }
}
)");
    screen.press(Qt::Key_Tab);
    EXPECT_EQ(screen.focusedName(), u"before");
    // Five rows of 40 fit into the list's 200, and a ListView builds delegates only around what it
    // shows, so the walk reaches row39 only if the list scrolls along. The rows have a click-only
    // focus policy, which keeps them out of the ordinary Tab chain; it is the list that moves the
    // focus from row to row.
    for (int index = 0; index < 40; ++index) {
        screen.press(Qt::Key_Tab);
        ASSERT_EQ(screen.focusedName(), u"row"_qs + QString::number(index));
        QQuickItem *row = screen.window()->activeFocusItem();
        EXPECT_TRUE(ScreenHabitsScreen::ringShown(row)) << index;
        EXPECT_TRUE(FocusScroller::isInView(row)) << index;
    }
    // At the last row Tab no longer moves within the list but leaves it for the next control.
    screen.press(Qt::Key_Tab);
    EXPECT_EQ(screen.focusedName(), u"after");

    // Coming back enters at the row focused last; the arrows move and report the row they reach.
    screen.press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(screen.focusedName(), u"row39");
    screen.press(Qt::Key_Up);
    EXPECT_EQ(screen.focusedName(), u"row38");
    // The list's parent is the root item, whose chosen starts at -1 and is set by the signal
    // handler, so 38 shows that the Up key reported its row.
    EXPECT_EQ(screen.item(QStringLiteral("list"))->parentItem()->property("chosen").toInt(), 38);
    // Inside the list Shift+Tab goes back by one row and does not leave.
    screen.press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(screen.focusedName(), u"row37");

    // A clicked row is where the keyboard goes on from, without a ring.
    QQuickItem *row36 = screen.item(QStringLiteral("row36"));
    // The focus stands on row37, so its neighbour is built and in view, as a click needs.
    screen.click(row36);
    EXPECT_FALSE(ScreenHabitsScreen::ringShown(row36));
    screen.press(Qt::Key_Tab);
    EXPECT_EQ(screen.focusedName(), u"row37");
}

TEST(ScreenHabitsAccessibility, TickBoxesReadAsCheckBoxesWithTheirStateAndOnlyTheirOwnerTicks)
{
    ScreenHabitsScreen screen(R"(
import QtQuick
import Mirelune.Style
Column {
    property int clicks: 0
    Repeater {
        model: [Qt.Unchecked, Qt.PartiallyChecked, Qt.Checked]
        delegate: TickBox {
            required property int index
            required property int modelData
            objectName: "box" + index
            tristate: true
            checkState: modelData
            Accessible.name: AccessibleText.targeted("选择", "位置 " + index)
            onClicked: parent.clicks += 1
        }
    }
    TickBox { objectName: "disabledBox"; enabled: false; Accessible.name: "不可用" }
}
)");
    // A partly checked box reads as mixed and not as checked, so the two flags are never true
    // together in these rows.
    struct Expected
    {
        const char *box;
        bool checked;
        bool mixed;
    };
    for (const Expected &e :
         {Expected{"box0", false, false}, Expected{"box1", false, true}, Expected{"box2", true, false}}) {
        // The names come from the delegate's index, so box0 to box2 follow the order of the model:
        // unchecked, partly checked, checked.
        QQuickItem *box = screen.item(QString::fromLatin1(e.box));
        QAccessibleInterface *reader = screenHabitsReader(box);
        ASSERT_TRUE(reader) << e.box;
        EXPECT_EQ(reader->role(), QAccessible::CheckBox) << e.box;
        // The members of QAccessible::State are one-bit integer fields; the cast lets them compare
        // and print as booleans.
        EXPECT_EQ(bool(reader->state().checked), e.checked) << e.box;
        EXPECT_EQ(bool(reader->state().checkStateMixed), e.mixed) << e.box;
        EXPECT_FALSE(reader->state().disabled) << e.box;
    }
    // AccessibleText.targeted puts the action and its target into one name, here "选择" and "位置 1",
    // which keeps the three boxes apart when heard.
    EXPECT_EQ(screenHabitsReader(screen.item(QStringLiteral("box1")))->text(QAccessible::Name),
              u"选择：位置 1");
    EXPECT_TRUE(screenHabitsReader(screen.item(QStringLiteral("disabledBox")))->state().disabled);

    // Pressing reports the wish and leaves the shown state to the owner.
    QQuickItem *partial = screen.item(QStringLiteral("box1"));
    screen.click(partial);
    // The handler counts the click but sets nothing. A box that ticked itself would have left
    // PartiallyChecked, so the unchanged state shows that the owner decides.
    EXPECT_EQ(partial->parentItem()->property("clicks").toInt(), 1);
    EXPECT_EQ(partial->property("checkState").toInt(), int(Qt::PartiallyChecked));
    EXPECT_TRUE(AccessibleTree::problems(screen.window()->contentItem()).isEmpty())
        << AccessibleTree::problems(screen.window()->contentItem()).join(u'\n').toStdString();
}

TEST(ScreenHabitsAccessibility, ADisabledControlReadsAsDisabledForAsLongAsItIs)
{
    ScreenHabitsScreen screen(R"(
import QtQuick
import QtQuick.Controls.Basic
Item {
    Button { objectName: "button"; text: "快速预览"; Accessible.name: text; enabled: false }
}
)");
    QQuickItem *button = screen.item(QStringLiteral("button"));
    QAccessibleInterface *reader = screenHabitsReader(button);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->role(), QAccessible::PushButton);
    EXPECT_EQ(reader->text(QAccessible::Name), u"快速预览");
    // A disabled control has to be announced as disabled and must not be offered as focusable.
    EXPECT_TRUE(reader->state().disabled);
    EXPECT_FALSE(reader->state().focusable);

    // The reader obtained while the button was disabled is asked again without a new query, as a
    // client that holds on to it would do. Its state therefore has to be worked out on each call.
    button->setEnabled(true);
    EXPECT_FALSE(reader->state().disabled);
    EXPECT_TRUE(reader->state().focusable);
    // The interface answers for the same control throughout.
    EXPECT_EQ(screenHabitsReader(button), reader);
    EXPECT_EQ(reader->object(), button);

    // Disabled by the item around it counts too.
    button->parentItem()->setEnabled(false);
    EXPECT_TRUE(reader->state().disabled);
}

TEST(ScreenHabitsOverlays, ADialogIsNamedByItsTitleWithItsMessageAndItsOpeningHidesHelpTips)
{
    ScreenHabitsScreen screen(R"(
import QtQuick
import QtQuick.Controls.Basic
import Mirelune.Style
Item {
    property alias dialog: dialog
    Button {
        objectName: "helped"
        text: "导出计划"
        Accessible.name: text
        HelpTip { text: "导出当前选择的只读清理计划"; delay: 0 }
        onClicked: dialog.open()
    }
    Popup {
        id: dialog
        objectName: "dialog"
        x: 100; y: 100; width: 300; height: 150
        modal: true
        focus: true
        background: OverlaySurface {}
        contentItem: Text { text: "消息" }
        OverlayPresence { popup: dialog; name: "确认？"; description: "此操作不会删除文件。" }
    }
}
)");
    QQuickItem *helped = screen.item(QStringLiteral("helped"));
    QObject *tip = screenHabitsToolTip(helped);
    ASSERT_TRUE(tip);
    // The attached object and the tip it refers to both have to be visible. The null check covers
    // the time before there is a tip to refer to.
    auto tipShown = [&] {
        auto *shared = tip->property("toolTip").value<QObject *>();
        return tip->property("visible").toBool() && shared && shared->property("visible").toBool();
    };
    screen.hover(helped);
    EXPECT_TRUE(QTest::qWaitFor(tipShown));

    // A Popup is no visual item, so it is reached through the alias on the root item and not by an
    // item search.
    QObject *dialog = helped->parentItem()->property("dialog").value<QObject *>();
    ASSERT_TRUE(dialog);
    screen.click(helped);
    // Waits for opened, which turns true only once any enter transition is over; visible is
    // already true while it runs.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->property("opened").toBool(); }));
    EXPECT_FALSE(tip->property("visible").toBool()) << "the tip of the control that opened the dialog hides";
    // The request to show is gone at once, but the tip itself may take a moment to disappear, so
    // this check waits.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !tipShown(); }));

    // Collected while the dialog is open. OverlayPresence supplies the name and the description,
    // and the tree has to show them on a node with the dialog role.
    const QList<AccessibleNode> nodes = AccessibleTree::collect(screen.window()->contentItem());
    const AccessibleNode *named = AccessibleTree::find(nodes, QStringLiteral("确认？"));
    ASSERT_TRUE(named);
    EXPECT_EQ(named->role, QAccessible::Dialog);
    EXPECT_EQ(named->description, u"此操作不会删除文件。");

    // Once the dialog has gone, the tip comes back with the pointer.
    screen.press(Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->property("visible").toBool(); }));
    // The pointer is still over the button from the click. It has to leave first, to a free spot
    // inside the 640 by 480 window, so that the next hover is a new entry.
    QTest::mouseMove(screen.window(), QPoint(600, 400));
    screen.hover(helped);
    EXPECT_TRUE(QTest::qWaitFor(tipShown));
}

TEST(ScreenHabitsAccessibility, TheScreenWalkNamesEachBrokenRule)
{
    // A body that breaks a rule, and the words with which the walk reports that rule.
    struct Case
    {
        const char *body;
        const char *problem;
    };
    // Repeated names are reported by where they meet: two buttons named "逐项复核" repeat in the
    // screen, while two delegates with one name repeat in their list, which the problem then
    // names. Several bodies set a role by hand on a plain item or a button, because that is how a
    // screen comes to read as something it does not behave as.
    const Case cases[] = {
        {"Button { text: \"无名\"; Accessible.description: \"说明\" }", "an interactive item without a name"},
        {"Column { Button { Accessible.name: \"逐项复核\" } Button { Accessible.name: \"逐项复核\" } }",
         "the name \"逐项复核\" repeats in the screen"},
        {"ListView { width: 200; height: 200; model: 2; Accessible.role: Accessible.List; Accessible.name: "
         "\"候选\"\n"
         "  delegate: CheckBox { Accessible.name: \"勾选此候选用于清理\" } }",
         "the name \"勾选此候选用于清理\" repeats in the list 候选"},
        {"Rectangle { width: 50; height: 50; TapHandler {} }",
         "no role or name for a Tab stop or click area"},
        {"Item { width: 50; height: 50; enabled: false; Accessible.role: Accessible.Button; Accessible.name: "
         "\"按钮\" }",
         "an item whose disabled state differs from what it shows"},
        {"AbstractButton { Accessible.role: Accessible.CheckBox; Accessible.name: \"选择\"; checkable: true "
         "}",
         "a tick box built on a button"},
        {"Item { width: 20; height: 20; activeFocusOnTab: true }",
         "no role or name for a Tab stop or click area"},
        {"Popup { id: popup; visible: true; contentItem: Text { text: \"消息\" }\n"
         "  OverlayPresence { popup: popup; name: \"确认？\" } }",
         "a dialog without its title as name and its message as description"},
        {"Text { text: \"，，，\"; Accessible.role: Accessible.StaticText; Accessible.name: text }",
         "an empty or punctuation-only text"},
        {"ListView { width: 200; height: 100; model: 2; Accessible.role: Accessible.List; Accessible.name: "
         "\"记录\"\n"
         "  delegate: Rectangle { width: 200; height: 30; TapHandler {}\n"
         "    Accessible.role: Accessible.Button; Accessible.name: \"记录 \" + index } }",
         "a row of the list \"记录\" that takes clicks but is not a list item"},
        {"Item { property bool expanded: true; width: 20; height: 20; activeFocusOnTab: true\n"
         "  Accessible.role: Accessible.Button; Accessible.name: \"说明\" }",
         "a disclosure that does not read as expanded or collapsed"},
        // A row with no name of its own is read by the texts inside it.
        {"ListView { width: 200; height: 100; model: 2; Accessible.role: Accessible.List; Accessible.name: "
         "\"候选\"\n  delegate: Item { width: 200; height: 30\n"
         "    Accessible.role: Accessible.ListItem; Accessible.focusable: true; Text { text: \"同名.log\" } "
         "} }",
         "the name \"同名.log\" repeats in the list 候选"},
    };
    for (const Case &c : cases) {
        // The body becomes the child of a plain Item, so it needs no imports of its own.
        const QByteArray source =
            "import QtQuick\nimport QtQuick.Controls.Basic\nimport Mirelune.Style\nItem {\n" +
            QByteArray(c.body) + "\n}\n";
        ScreenHabitsScreen screen(source);
        const QStringList problems = AccessibleTree::problems(screen.window()->contentItem());
        // Matches the beginning alone, so whatever the walk adds after the words of the rule does
        // not matter. Other problems in the same screen are allowed too, since a small body may
        // break more than one rule.
        const bool found = std::any_of(problems.cbegin(), problems.cend(), [&](const QString &problem) {
            return problem.startsWith(QString::fromUtf8(c.problem));
        });
        EXPECT_TRUE(found) << c.problem << "\nfound: " << problems.join(u'\n').toStdString();
    }
}

// Each rule on what is heard across elements, broken by one small screen and kept by another that
// shows the same.
TEST(ScreenHabitsAccessibility, TheScreenWalkHearsEachTextOnceAcrossElementsAndTreesWithTheirLevels)
{
    // Pairs a screen that breaks a rule with one that keeps it. The faulty one shows that the rule
    // is found, the kept one that the rule does not object to the right way of doing the same.
    struct Case
    {
        const char *problem;
        const char *faulty;
        const char *kept;
        // Left empty by the rows that do not depend on a title. In the row that sets it, the
        // window's title and the page inside it carry one name, which is what makes them two
        // nested elements.
        const char *windowTitle = "";
    };
    // Most pairs differ by where a text is said, not by what is shown. In the folder rows, levels
    // 0, 1, 1 for a, x, x put both "目录 x" under a, and they clash; with a row b of level 0 between
    // them, the first belongs to a and the second to b, so the same name is accepted. In the full
    // stop row, "。" followed by "，" is the fault, and AccessibleText.joined avoids it.
    const Case cases[] = {
        {"a text that repeats an element beside it",
         "Column { Text { text: \"完整路径\" }\n"
         "  TextEdit { readOnly: true; text: \"/tmp/a\"; Accessible.name: \"完整路径 /tmp/a\" } }",
         "Column { Accessible.role: Accessible.StaticText; Accessible.name: \"完整路径 /tmp/a\"\n"
         "  AccessibleElement.combined: true\n"
         "  Text { text: \"完整路径\" } TextEdit { readOnly: true; text: \"/tmp/a\" } }"},
        {"a description that repeats the element around it",
         "Column { Accessible.role: Accessible.Grouping; Accessible.name: \"Library\"\n"
         "  Accessible.description: \"/u/Library\"\n"
         "  Button { text: \"打开\"; Accessible.name: \"打开 Library\"; Accessible.description: "
         "\"/u/Library\" } }",
         "Column { Accessible.role: Accessible.Grouping; Accessible.name: \"Library\"\n"
         "  Accessible.description: \"/u/Library\"\n"
         "  Button { text: \"打开\"; Accessible.name: \"打开 Library\"; Accessible.description: "
         "\"列出子目录\" } }"},
        // A sample read as one element with its path, and a button in it that says the path again.
        {"a description that repeats the element around it",
         "Row { Accessible.role: Accessible.StaticText; Accessible.name: \"样本路径\"\n"
         "  Accessible.description: \"/u/文稿/报告.pdf，可在文件管理器中显示\"\n"
         "  Button { text: \"在文件管理器中显示\"; Accessible.name: \"在文件管理器中显示样本 "
         "/u/文稿/报告.pdf\" } }",
         "Row { Text { text: \"/u/文稿/报告.pdf\"; Accessible.ignored: true }\n"
         "  Button { text: \"在文件管理器中显示\"; Accessible.name: \"在文件管理器中显示样本 "
         "/u/文稿/报告.pdf\" } }"},
        {"a description that repeats a text beside it",
         "Column { Text { text: \"第 1 / 3 屏\"; Accessible.role: Accessible.StaticText\n"
         "    Accessible.name: \"引导进度\"; Accessible.description: text }\n"
         "  Button { text: \"进入下一屏\"; Accessible.name: text; Accessible.description: \"第 1 / 3 屏\" } "
         "}",
         "Column { Text { text: \"第 1 / 3 屏\"; Accessible.role: Accessible.StaticText\n"
         "    Accessible.name: \"引导进度\"; Accessible.description: text }\n"
         "  Button { text: \"进入下一屏\"; Accessible.name: text } }"},
        {"an element that repeats the name of the element around it",
         "Column { Accessible.role: Accessible.Grouping; Accessible.name: \"第 1 项 · 清理候选\"\n"
         "  Button { text: \"第 1 项 · 清理候选 /u/a.log\"; Accessible.name: text } }",
         "Column { Accessible.role: Accessible.Grouping\n"
         "  Button { text: \"第 1 项 · 清理候选 /u/a.log\"; Accessible.name: text } }"},
        // A page in a window of its own, which its title names.
        {"two nested elements with one name",
         "Item { width: 300; height: 100\n"
         "  Item { anchors.fill: parent; Accessible.role: Accessible.Dialog; Accessible.name: \"隐私说明\"\n"
         "    Accessible.description: \"本页只作说明。\" } }",
         "Item { width: 300; height: 100\n"
         "  Text { text: \"本页只作说明。\" } }",
         "隐私说明"},
        {"siblings with one name that no description tells apart",
         "Column { Text { text: \"路径与 Bundle Identifier 完全一致\" }\n"
         "  Text { text: \"路径与 Bundle Identifier 完全一致\" } }",
         "Column { Repeater { model: [\"/a/x\", \"/b/x\"]\n"
         "  Item { required property string modelData; width: 200; height: 20\n"
         "    Accessible.role: Accessible.StaticText; Accessible.name: \"样本路径\"\n"
         "    Accessible.description: modelData } } }"},
        {"a reading that says the same words twice",
         "Item { width: 200; height: 20; Accessible.role: Accessible.StaticText\n"
         "  Accessible.name: \"磁盘清理，磁盘清理，完成于 今天\" }",
         "Item { width: 200; height: 20; Accessible.role: Accessible.StaticText\n"
         "  Accessible.name: \"磁盘清理，完成于 今天\" }"},
        {"a reading that joins words after a full stop",
         "Item { width: 200; height: 20; Accessible.role: Accessible.StaticText; Accessible.name: "
         "\"能力说明\"\n"
         "  Accessible.description: \"不会移动任何文件。\" + \"，\" + \"移入前请逐项确认\" }",
         "Item { width: 200; height: 20; Accessible.role: Accessible.StaticText; Accessible.name: "
         "\"能力说明\"\n"
         "  Accessible.description: AccessibleText.joined([\"不会移动任何文件。\", \"移入前请逐项确认\"]) }"},
        {"a state read again in words",
         "TickBox { checkState: Qt.Checked; Accessible.name: \"选择 a.mov\"\n"
         "  Accessible.description: \"已选择，逐项选择后可移入废纸篓\" }",
         "TickBox { checkState: Qt.Checked; Accessible.name: \"选择 a.mov\"\n"
         "  Accessible.description: \"逐项选择后可移入废纸篓\" }"},
        {"a list whose rows expand and collapse that does not read as a tree",
         "ListView { width: 300; height: 100; model: 2; Accessible.role: Accessible.List; Accessible.name: "
         "\"目录树列表\"\n"
         "  delegate: ListRow { required property int index; width: 300; height: 30\n"
         "    property bool expanded: false; accessibleName: \"目录 \" + index\n"
         "    Accessible.description: \"第 0 层\" } }",
         "ListView { width: 300; height: 100; model: 2; Accessible.role: Accessible.Tree; Accessible.name: "
         "\"目录树列表\"\n"
         "  delegate: ListRow { required property int index; width: 300; height: 30\n"
         "    property bool expanded: false; accessibleName: \"目录 \" + index\n"
         "    readonly property int accessibleRole: Accessible.TreeItem; Accessible.description: \"第 0 层\" "
         "} }"},
        {"a tree item that does not read its level",
         "ListView { width: 300; height: 100; model: 2; Accessible.role: Accessible.Tree; Accessible.name: "
         "\"目录树列表\"\n"
         "  delegate: ListRow { required property int index; width: 300; height: 30\n"
         "    accessibleName: \"目录 \" + index; readonly property int accessibleRole: Accessible.TreeItem } "
         "}",
         "ListView { width: 300; height: 100; model: 2; Accessible.role: Accessible.Tree; Accessible.name: "
         "\"目录树列表\"\n"
         "  delegate: ListRow { required property int index; width: 300; height: 30\n"
         "    accessibleName: \"目录 \" + index; readonly property int accessibleRole: Accessible.TreeItem\n"
         "    Accessible.description: \"第 \" + index + \" 层\" } }"},
        {"a tree item that does not read as expanded or collapsed",
         "ListView { width: 300; height: 100; model: 1; Accessible.role: Accessible.Tree; Accessible.name: "
         "\"目录树列表\"\n"
         "  delegate: ListRow { width: 300; height: 30; accessibleName: \"目录 a\"\n"
         "    readonly property int accessibleRole: Accessible.TreeItem; Accessible.description: \"第 0 "
         "层\"\n"
         "    contentItem: Button { property bool expanded: true; text: \"折叠 a\"; Accessible.name: text } "
         "} }",
         "ListView { width: 300; height: 100; model: 1; Accessible.role: Accessible.Tree; Accessible.name: "
         "\"目录树列表\"\n"
         "  delegate: ListRow { width: 300; height: 30; accessibleName: \"目录 a\"\n"
         "    readonly property bool expanded: true\n"
         "    readonly property int accessibleRole: Accessible.TreeItem; Accessible.description: \"第 0 "
         "层\"\n"
         "    contentItem: Button { property bool expanded: true; text: \"折叠 a\"; Accessible.name: text } "
         "} }"},
        // Rows of one name are told apart by the folder that holds them, as the level each reads shows.
        {"the name \"目录 x\" repeats in the list 目录树列表",
         "ListView { width: 300; height: 200; model: [[\"a\", 0], [\"x\", 1], [\"x\", 1]]\n"
         "  Accessible.role: Accessible.Tree; Accessible.name: \"目录树列表\"\n"
         "  delegate: ListRow { required property var modelData; width: 300; height: 30\n"
         "    accessibleName: \"目录 \" + modelData[0]; readonly property int accessibleRole: Accessible.TreeItem\n"
         "    Accessible.description: \"第 \" + modelData[1] + \" 层\" } }",
         "ListView { width: 300; height: 200; model: [[\"a\", 0], [\"x\", 1], [\"b\", 0], [\"x\", 1]]\n"
         "  Accessible.role: Accessible.Tree; Accessible.name: \"目录树列表\"\n"
         "  delegate: ListRow { required property var modelData; width: 300; height: 30\n"
         "    accessibleName: \"目录 \" + modelData[0]; readonly property int accessibleRole: Accessible.TreeItem\n"
         "    Accessible.description: \"第 \" + modelData[1] + \" 层\" } }"},
        {"a row that does not read a text it shows",
         "ListView { width: 300; height: 100; model: 1; Accessible.role: Accessible.List; Accessible.name: "
         "\"手动处理\"\n"
         "  delegate: ListRow { width: 300; height: 40; accessibleName: \"旅行.mov\"\n"
         "    contentItem: Column { Text { text: \"旅行.mov\"; Accessible.ignored: true }\n"
         "      Text { text: \"/u/影片/旅行.mov\"; Accessible.ignored: true } } } }",
         "ListView { width: 300; height: 100; model: 1; Accessible.role: Accessible.List; Accessible.name: "
         "\"手动处理\"\n"
         "  delegate: ListRow { width: 300; height: 40; accessibleName: \"旅行.mov\"\n"
         "    Accessible.description: \"/u/影片/旅行.mov\"\n"
         "    contentItem: Column { Text { text: \"旅行.mov\"; Accessible.ignored: true }\n"
         "      Text { text: \"/u/影片/旅行.mov\"; Accessible.ignored: true } } } }"},
        // A control named otherwise reads the label it shows in its description, as the style kit's
        // controls do by themselves.
        {"a control that does not read the label it shows",
         "Rectangle { width: 80; height: 30; activeFocusOnTab: true\n"
         "  Accessible.role: Accessible.Button; Accessible.name: \"进入下一屏\"\n"
         "  Text { text: \"下一步\" } }",
         "Button { text: \"下一步\"; Accessible.name: \"进入下一屏\" }"},
    };
    for (const Case &c : cases) {
        // Both versions run under the same title and in separate screens, so that nothing of the
        // faulty one is left when the kept one is walked.
        for (const bool faulty : {true, false}) {
            ScreenHabitsScreen screen("import QtQuick\nimport QtQuick.Controls.Basic\nimport Mirelune.Style\n"
                                      "Item {\n" +
                                      QByteArray(faulty ? c.faulty : c.kept) + "\n}\n");
            // Set after the screen is built but before the walk, which reads the title as the name
            // of the outermost element.
            screen.window()->setTitle(QString::fromUtf8(c.windowTitle));
            const QStringList problems = AccessibleTree::problems(screen.window()->contentItem());
            const bool found = std::any_of(problems.cbegin(), problems.cend(), [&](const QString &problem) {
                return problem.startsWith(QString::fromUtf8(c.problem));
            });
            // The faulty screen has to show its own problem and may show others. The kept screen
            // must show none at all, so it has to satisfy the other rules as well as the one it is
            // written for.
            if (faulty) {
                EXPECT_TRUE(found) << c.problem << "\nfound: " << problems.join(u'\n').toStdString();
            } else {
                EXPECT_TRUE(problems.isEmpty()) << c.problem << ", kept:\n"
                                                << problems.join(u'\n').toStdString();
            }
        }
    }
}

// How many of the texts that assistive technology reaches in the window of `root` hold `words`.
qsizetype screenHabitsReadings(QQuickItem *root, const QString &words)
{
    const QStringList texts = AccessibleTree::interfaceTreeTexts(root);
    // Counts texts, not occurrences: a text that holds the words twice counts once. Since it looks
    // for the words within longer texts, a button's name that includes its label counts as one
    // reading.
    return std::count_if(texts.cbegin(), texts.cend(),
                         [&](const QString &text) { return text.contains(words); });
}

TEST(ScreenHabitsAccessibility, TheScreenWalkFindsATextReadAgainAndPassesItReadOnce)
{
    // A label inside a button is the button's to read; a screen that exposes the label as well has
    // it read twice: the button's whole name, or a part of it, with or without spaces around it.
    struct Case
    {
        const char *button;
        const char *label;
    };
    // The first label is the whole name of its button, the second is the end of "3 项已移入废纸篓" with
    // no space before it.
    for (const Case &c : {Case{"清空历史", "清空历史"}, Case{"3 项已移入废纸篓", "已移入废纸篓"}}) {
        const QByteArray twice = QByteArray(R"(
import QtQuick
import QtQuick.Controls.Basic
Item {
    Button {
        text: ")") + c.button + R"("
        Accessible.name: text
        contentItem: Text { text: ")" + c.label + R"("; Accessible.name: text }
    }
}
)";
        // Takes the accessible name off the label alone. The pattern begins with a semicolon and
        // ends with the closing brace, so the button's own name, which stands on a line by itself,
        // stays.
        QByteArray once = twice;
        once.replace("; Accessible.name: text }", " }");
        const QString label = QString::fromUtf8(c.label);
        {
            // The block ends this screen, with its window and its warnings check, before the
            // second one is built.
            ScreenHabitsScreen screen(twice);
            const QStringList problems = AccessibleTree::problems(screen.window()->contentItem());
            EXPECT_TRUE(std::any_of(problems.cbegin(), problems.cend(), [&](const QString &problem) {
                return problem.startsWith(u"a text read again inside an element that already reads it: \""_qs +
                                          label + u'"');
            })) << c.label << ":\n" << problems.join(u'\n').toStdString();
            // One reading is the button's name, the other the exposed label; without the label's
            // own name the count below drops to 1.
            EXPECT_EQ(screenHabitsReadings(screen.window()->contentItem(), label), 2) << c.label;
        }
        ScreenHabitsScreen screen(once);
        EXPECT_TRUE(AccessibleTree::problems(screen.window()->contentItem()).isEmpty())
            << c.label << ":\n" << AccessibleTree::problems(screen.window()->contentItem()).join(u'\n').toStdString();
        EXPECT_EQ(screenHabitsReadings(screen.window()->contentItem(), label), 1) << c.label;
    }
}

// What the screen walk and the bus's rules count as a text said again inside another: the text whole,
// beside spaces or marks or beside Chinese characters, which have no spaces between words; never a
// piece of a number or a Latin word.
TEST(ScreenHabitsAccessibility, ATextIsSaidAgainWhereItStandsWholeWithOrWithoutSpaces)
{
    // The longer text, the words looked for in it, and whether hearing both would repeat the
    // words.
    struct Case
    {
        const char *reading;
        const char *words;
        bool saysAgain;
    };
    // In "共 12 项" the words "12" stand between spaces and count, while "1" is followed by another
    // digit and does not. "View" in "Viewer" runs on into a Latin letter, but "Viewer" in a path
    // ends at slash and dot. "下载" counts although Chinese characters touch it on both sides.
    const Case cases[] = {
        {"3 项已移入废纸篓", "已移入废纸篓", true},
        {"扫描下载文件夹", "下载", true},
        {"共 3 项，实际成功 1 KB", "实际成功 1 KB", true},
        {"/Applications/Viewer.app", "Viewer", true},
        {"Fake Viewer 的残留", "Fake Viewer", true},
        {"共 12 项", "1", false},
        {"共 12 项", "12", true},
        {"Fake Viewer", "View", false},
        {"applying", "apply", false},
        {"扫描下载文件夹", "上传", false},
    };
    for (const Case &c : cases) {
        // The longer text comes first; with the arguments swapped the question would be a
        // different one.
        EXPECT_EQ(ReadingRules::readsAgain(QString::fromUtf8(c.reading), QString::fromUtf8(c.words)), c.saysAgain)
            << c.words << " in " << c.reading;
    }
}

TEST(ScreenHabitsAccessibility, ATextInsideAnElementThatReadsItIsLeftOutWhetherBuiltFirstOrLater)
{
    // Each screen shows `words` inside an element that reads them: one marked as read as one, or one
    // whose name or description says them.
    struct Case
    {
        const char *words;
        const char *body;
    };
    // The rows differ in what makes the outer element read the words: the combined mark, its name
    // or its description. In the first one the description "本应用涉及两项可选权限。" contains the words, so
    // they are still counted there once the inner text is left out.
    const Case cases[] = {
        // Marked: the summary's description says its facts in other words.
        {"两项可选权限",
         "Column { width: 300; Accessible.role: Accessible.StaticText; Accessible.name: \"权限按需说明\"\n"
         "  Accessible.description: \"本应用涉及两项可选权限。\"; AccessibleElement.combined: true\n"
         "  Text { text: \"两项可选权限\" } Text { text: \"读取受保护目录、发送提醒。\" } }"},
        // A row marked through a binding, which takes its value after the row is placed.
        {"磁盘清理",
         "ListView { width: 300; height: 100; model: 1; Accessible.role: Accessible.List; Accessible.name: "
         "\"操作记录\"\n  delegate: ListRow { width: 300; height: 60; accessibleName: \"磁盘清理，成功 3\"\n"
         "    AccessibleElement.combined: accessibleName !== \"\"\n"
         "    contentItem: Column { Text { text: \"磁盘清理\" } Text { text: \"成功 3\" } } } }"},
        // A badge that reads as one text, inside a marked row that reads it too.
        {"建议确认",
         "Row { Accessible.role: Accessible.StaticText; Accessible.name: \"下载的安装包 建议确认\"\n"
         "  AccessibleElement.combined: true\n  Text { text: \"下载的安装包\" }\n"
         "  Rectangle { width: 60; height: 20; Accessible.role: Accessible.StaticText; Accessible.name: "
         "\"建议确认\"\n    AccessibleElement.combined: true; Text { text: \"建议确认\" } } }"},
        // A container named by the heading it holds; its button stays reachable.
        {"操作记录加载失败",
         "Column { Accessible.role: Accessible.Grouping; Accessible.name: \"操作记录加载失败\"\n"
         "  Text { text: \"操作记录加载失败\"; Accessible.role: Accessible.Heading }\n"
         "  Button { text: \"重新读取\"; Accessible.name: text } }"},
        // A heading that is not a text, inside a card named by it.
        {"存储去向诊断", "Column { Accessible.role: Accessible.Grouping; Accessible.name: \"存储去向诊断\"\n"
                         "  Item { width: 200; height: 20; Accessible.role: Accessible.Heading; "
                         "Accessible.name: \"存储去向诊断\" } }"},
        // A part of the name with no space around it: Chinese sets none between words.
        {"已移入废纸篓",
         "Column { width: 300; Accessible.role: Accessible.StaticText; Accessible.name: \"3 项已移入废纸篓\"\n"
         "  Text { text: \"已移入废纸篓\" } }"},
        {"下载", "Column { width: 300; Accessible.role: Accessible.StaticText; Accessible.name: \"查看\"\n"
                 "  Accessible.description: \"扫描下载文件夹\"\n  Text { text: \"下载\" } }"},
        // A dialog named by its title, with its message as its description.
        {"此操作不会删除文件。",
         "Popup { id: popup; visible: true; width: 300; height: 200\n"
         "  OverlayPresence { popup: popup; name: \"清空历史？\"; description: \"此操作不会删除文件。\" }\n"
         "  contentItem: Column { Text { text: \"清空历史？\" } Text { text: \"此操作不会删除文件。\" }\n"
         "    Button { text: \"取消\"; Accessible.name: text } } }"},
    };
    for (const Case &c : cases) {
        const QString words = QString::fromUtf8(c.words);
        // Runs each screen twice, since an element that arrives after accessibility is in use
        // takes another path than one that is there from the start.
        for (const bool builtLater : {false, true}) {
            // An inactive Loader holds the body back as a component, so none of its items exist
            // until the test sets active.
            const QByteArray body = builtLater ? "Loader { active: false; width: 400; height: 300\n"
                                                 "  sourceComponent: Component {\n" +
                                                     QByteArray(c.body) + "\n} }"
                                               : QByteArray(c.body);
            ScreenHabitsScreen screen("import QtQuick\nimport QtQuick.Controls.Basic\nimport Mirelune.Style\n"
                                      "Item {\n" +
                                      body + "\n}\n");
            QQuickItem *root = screen.window()->contentItem();
            if (builtLater) {
                // The content item's first child is the plain Item of the source, and its first
                // child is the Loader.
                auto *loader = root->childItems().constFirst()->childItems().constFirst();
                loader->setProperty("active", true);
                // Status 1 is Loader.Ready; before that the body is not there to be walked.
                ASSERT_TRUE(QTest::qWaitFor([&] { return loader->property("status").toInt() == 1; }));
            }
            const std::string what = std::string(c.words) + (builtLater ? ", built later" : "");
            EXPECT_TRUE(AccessibleTree::problems(root).isEmpty())
                << what << ":\n"
                << AccessibleTree::problems(root).join(u'\n').toStdString();
            // Exactly one: 0 would mean that the words were lost together with the inner text, 2
            // that they are heard twice.
            EXPECT_EQ(screenHabitsReadings(root, words), 1) << what;
        }
    }
}

TEST(ScreenHabitsAccessibility, ATextComesBackWhenTheElementAroundNoLongerReadsIt)
{
    ScreenHabitsScreen screen(R"(
import QtQuick
import Mirelune.Style
Rectangle {
    property string label: "磁盘清理，成功 3"
    property bool combined: false
    width: 300; height: 40
    Accessible.role: Accessible.StaticText
    Accessible.name: label
    AccessibleElement.combined: combined
    Text { text: "磁盘清理" }
}
)");
    QQuickItem *root = screen.window()->contentItem();
    // The Rectangle itself, whose label and combined properties are changed below.
    QQuickItem *row = root->childItems().constFirst();
    // Whether the text is read on its own, rather than in the row's name.
    const auto readOnItsOwn = [&] {
        // On a string list contains() compares whole entries, so the row's name "磁盘清理，成功 3" does
        // not count as the text "磁盘清理".
        return AccessibleTree::interfaceTreeTexts(root).contains(u"磁盘清理"_qs);
    };
    // The two reasons to leave the text out are tried one at a time: first the name that says it,
    // then the combined mark under a name that does not. Each change has to take effect at once,
    // since nothing waits in between.
    EXPECT_FALSE(readOnItsOwn()) << "the row's name says it";
    row->setProperty("label", u"记录"_qs);
    EXPECT_TRUE(readOnItsOwn()) << "the row's new name does not say it";
    row->setProperty("combined", true);
    EXPECT_FALSE(readOnItsOwn()) << "the row is read as one";
    row->setProperty("combined", false);
    EXPECT_TRUE(readOnItsOwn()) << "the row is no longer read as one";
    EXPECT_TRUE(AccessibleTree::problems(root).isEmpty())
        << AccessibleTree::problems(root).join(u'\n').toStdString();
}

TEST(ScreenHabitsOverlays, EscapeClosesTheAboutAndSettingsWindows)
{
    for (const char *window : {"AboutWindow", "SettingsWindow"}) {
        // The About page takes a model of its own from the environment; nothing else is built.
        AppEnvironment environment(AppEnvironment::Factories{}, QUrl());
        // Declared after the environment, so the window and its engine go first and never outlast
        // what they were given.
        QmlTestHarness harness;
        // The window is created without any properties, so the environment has to be in place
        // before create().
        AppEnvironment::install(&harness.engine(), &environment);
        auto *shown = qobject_cast<QQuickWindow *>(
            harness.create("import Mirelune.App\n" + QByteArray(window) + " {}\n"));
        ASSERT_TRUE(shown) << window;
        shown->show();
        shown->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(shown)) << window;
        // The window needs the keyboard for this, which is why it was activated and waited for.
        QTest::keyClick(shown, Qt::Key_Escape);
        EXPECT_FALSE(shown->isVisible()) << window;
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join(u'\n').toStdString();
    }
}

TEST(ScreenHabitsKeyboard, ReturnAndEnterPressTheFocusedControlUnlessSomethingTakesThemFirst)
{
    ScreenHabitsScreen screen(R"(
import QtQuick
import QtQuick.Controls.Basic
import Mirelune.Style
Column {
    property int rowClicks: 0
    property int tickClicks: 0
    property int guardedClicks: 0
    property int fieldAccepted: 0
    ListRow {
        objectName: "row"; text: "记录"; width: 200; height: 30
        onClicked: parent.rowClicks += 1
    }
    TickBox { objectName: "tick"; Accessible.name: "勾选"; onClicked: parent.tickClicks += 1 }
    // A part of a page that takes Return for itself.
    Item {
        width: 200; height: 40
        Keys.onReturnPressed: event => event.accepted = true
        Button { objectName: "guarded"; text: "移到废纸篓"; onClicked: parent.parent.guardedClicks += 1 }
    }
    TextField { objectName: "field"; onAccepted: parent.fieldAccepted += 1 }
    DisclosureToggle { objectName: "disclosure"; text: "计划警告" }
    // A glyph for the arrow, as the application's boxes draw it: the style's own arrow image leaves a
    // texture behind at exit that the leak checker reports.
    ComboBox {
        objectName: "combo"; model: ["自动", "1 分钟", "5 分钟"]; focusPolicy: Qt.TabFocus
        indicator: Text { text: "▾" }
    }
}
)");
    // The Column that holds the counters: it is the root of the source and so the first child of
    // the content item.
    QQuickItem *root = screen.window()->contentItem()->childItems().constFirst();
    auto count = [&](const char *property) { return root->property(property).toInt(); };
    // Gives the focus directly, so that the cases do not depend on the Tab order, and with the Tab
    // reason, so that it counts as focus from the keyboard.
    auto focusAndPress = [&](const char *name, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QQuickItem *target = screen.item(QString::fromLatin1(name));
        target->forceActiveFocus(Qt::TabFocusReason);
        screen.press(key, modifiers);
    };

    focusAndPress("row", Qt::Key_Return);
    // The keypad's Enter is a key of its own and arrives with a keypad modifier, which must not be
    // taken for a modifier such as Ctrl.
    focusAndPress("row", Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(count("rowClicks"), 2) << "Return and keypad Enter open the focused row";
    focusAndPress("tick", Qt::Key_Return);
    EXPECT_EQ(count("tickClicks"), 1);
    focusAndPress("row", Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(count("rowClicks"), 2) << "a Return with a modifier is left alone";

    // The button has the focus, but the item around it accepts Return, and that has to win over
    // pressing the button.
    focusAndPress("guarded", Qt::Key_Return);
    EXPECT_EQ(count("guardedClicks"), 0) << "a Return taken by the screen is not pressed as Space";
    focusAndPress("field", Qt::Key_Return);
    EXPECT_EQ(count("fieldAccepted"), 1);
    // Two row clicks, one tick and no guarded click make 3, so the Return in the text field
    // pressed none of the other controls.
    EXPECT_EQ(count("rowClicks") + count("tickClicks") + count("guardedClicks"), 3);

    QQuickItem *disclosure = screen.item(QStringLiteral("disclosure"));
    QAccessibleInterface *reader = screenHabitsReader(disclosure);
    ASSERT_TRUE(reader);
    // Before it is opened the toggle reads as expandable and collapsed. Both flags have to change
    // together below, or it would be heard as open and closed at once.
    EXPECT_TRUE(reader->state().expandable && reader->state().collapsed && !reader->state().expanded);
    focusAndPress("disclosure", Qt::Key_Return);
    EXPECT_TRUE(disclosure->property("expanded").toBool());
    EXPECT_TRUE(reader->state().expanded && !reader->state().collapsed);

    // Return opens a focused combo box as Space does; in the open list the arrows move and Return
    // chooses.
    QQuickItem *combo = screen.item(QStringLiteral("combo"));
    // The popup is an object of its own, and its opened and visible values tell when the list can
    // take keys and when it has gone.
    auto *list = combo->property("popup").value<QObject *>();
    ASSERT_TRUE(list);
    focusAndPress("combo", Qt::Key_Return);
    // The arrow key below is meant for the open list, so the test waits until the list is fully
    // open.
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->property("opened").toBool(); }, 2000));
    screen.press(Qt::Key_Down);
    screen.press(Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !list->property("visible").toBool(); }, 2000));
    // The box starts at index 0, so one step down and Return give 1.
    EXPECT_EQ(combo->property("currentIndex").toInt(), 1);
}

TEST(ScreenHabitsAccessibility, AListRowReadsAsASelectableItemThatAssistiveTechnologyCanOpen)
{
    ScreenHabitsScreen screen(R"(
import QtQuick
import Mirelune.Style
ListView {
    property int opened: -1
    width: 300; height: 200
    model: 3
    Accessible.role: Accessible.List
    Accessible.name: "操作记录"
    delegate: ListRow {
        objectName: "row" + index
        width: 300; height: 40
        text: "记录 " + index
        selected: index === 1
        onClicked: ListView.view.opened = index
    }
}
)");
    // The rows set no accessible name themselves, so this also shows that ListRow makes a usable
    // one from its text.
    EXPECT_TRUE(AccessibleTree::problems(screen.window()->contentItem()).isEmpty())
        << AccessibleTree::problems(screen.window()->contentItem()).join(u'\n').toStdString();
    QQuickItem *row = screen.item(QStringLiteral("row1"));
    QAccessibleInterface *reader = screenHabitsReader(row);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->role(), QAccessible::ListItem);
    // Only the row with index 1 is selected, and row2 below shows that the flag follows the row
    // and is not set for all of them.
    EXPECT_TRUE(reader->state().selectable && reader->state().selected && reader->state().focusable);
    EXPECT_FALSE(screenHabitsReader(screen.item(QStringLiteral("row2")))->state().selected);
    // This is how a screen reader presses a control without pointer or keyboard. The interface and
    // its press action both have to be there before the action is called.
    QAccessibleActionInterface *actions = reader->actionInterface();
    ASSERT_TRUE(actions);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    QQuickItem *list = screen.window()->contentItem()->childItems().constFirst();
    // The view's opened starts at -1 and takes the index of the row whose click handler ran, so 1
    // shows that the press reached the handler of this very row.
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->property("opened").toInt() == 1; }));
}

TEST(ScreenHabitsOverlays, ClosingAPopupGivesTheFocusBackToTheControlThatOpenedIt)
{
    ScreenHabitsScreen screen(R"(
import QtQuick
import QtQuick.Controls.Basic
import Mirelune.Style
Column {
    Button { objectName: "first"; text: "开始扫描" }
    Button { objectName: "opener"; text: "预览"; onClicked: sheet.open() }
    Popup {
        id: sheet
        objectName: "sheet"
        width: 300; height: 150
        modal: true
        focus: true
        background: OverlaySurface {}
        contentItem: Button { objectName: "inside"; text: "完成"; focus: true; onClicked: sheet.close() }
        OverlayPresence { popup: sheet; name: "预览"; description: "文件内容" }
    }
}
)");
    QQuickItem *opener = screen.item(QStringLiteral("opener"));
    // The sheet is a QObject child of the Column and not a visual item, so findChild() looks it up
    // in the object tree.
    QObject *sheet = opener->parentItem()->findChild<QObject *>(QStringLiteral("sheet"));
    ASSERT_TRUE(sheet);
    // Escape closes the sheet through the popup itself; Return presses the button inside, whose
    // handler closes it. The second round also shows that the opener is remembered anew at each
    // opening.
    for (Qt::Key closing : {Qt::Key_Escape, Qt::Key_Return}) {
        // The Tab reason marks the focus as coming from the keyboard, which the visualFocus check
        // at the end depends on.
        opener->forceActiveFocus(Qt::TabFocusReason);
        screen.press(Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->property("opened").toBool(); }));
        // The sheet has to take the focus on opening, or there would be nothing to give back.
        EXPECT_EQ(screen.focusedName(), u"inside");
        screen.press(closing);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet->property("visible").toBool(); }));
        // Waits, as the focus may return a little after the popup has stopped being visible.
        EXPECT_TRUE(QTest::qWaitFor([&] { return screen.focusedName() == u"opener"; }))
            << "focus went to " << screen.focusedName().toStdString();
        EXPECT_TRUE(opener->property("visualFocus").toBool())
            << "opened from the keyboard, the focus shows again";
    }
}

TEST(ScreenHabitsAccessibility, EveryShownTextIsReadByItsWordsAsItAppearsAndChanges)
{
    ScreenHabitsScreen screen(R"(
import QtQuick
import QtQuick.Controls.Basic
import Mirelune.Style
Column {
    property alias later: later
    property alias changing: changing
    Text { text: "暂无操作记录" }
    Text { text: "<b>指标</b>说明"; textFormat: Text.StyledText; Accessible.role: Accessible.Heading }
    Text { text: "显示的文字"; Accessible.name: "屏幕阅读器的文字" }
    Text { objectName: "empty"; text: "" }
    Text { id: changing; text: "" }
    Button { text: "清空历史"; Accessible.name: text }
    SymbolImage { name: "internaldrive" }
    Loader { id: later; active: false; sourceComponent: Text { text: "扫描覆盖快照" } }
}
)");
    QQuickItem *root = screen.window()->contentItem()->childItems().constFirst();
    // A snapshot of the texts as they are now; later changes do not show in it, so the list is
    // fetched again further down.
    const QStringList texts = AccessibleTree::interfaceTreeTexts(root);
    // One plain text, one with markup that has to be read without its tags, and one whose given
    // name replaces what it shows.
    for (const char *expected : {"暂无操作记录", "指标说明", "屏幕阅读器的文字"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_FALSE(texts.contains(u"显示的文字"_qs)) << "a name the screen gives stays";
    // The label inside the button must not appear as an entry of its own beside the button's name.
    EXPECT_EQ(texts.count(u"清空历史"_qs), 1) << "a button's label is read once, in the button's name";
    // The empty text keeps its role, so it can be read as soon as it has words, yet the walk must
    // not object to it as a text without content.
    EXPECT_EQ(screenHabitsReader(screen.item(QStringLiteral("empty")))->role(), QAccessible::StaticText);
    EXPECT_TRUE(AccessibleTree::problems(root).isEmpty())
        << "an empty text is left out: " << AccessibleTree::problems(root).join(u'\n').toStdString();

    // A Loader creates its item at once unless it is told to work asynchronously, so the texts can
    // be read right after this without a wait.
    root->property("later").value<QObject *>()->setProperty("active", true);
    root->property("changing").value<QObject *>()->setProperty("text", u"计划警告"_qs);
    // Holds an item that did not exist before and a text that was empty before, so both ways for
    // new words to appear are covered.
    const QStringList after = AccessibleTree::interfaceTreeTexts(root);
    EXPECT_TRUE(after.contains(u"扫描覆盖快照"_qs)) << "a text loaded later is read too";
    EXPECT_TRUE(after.contains(u"计划警告"_qs)) << "a text is read by what it shows now";
}
