#include "ControlAccessibleInterface.h"
#include "QmlTestHarness.h"
#include "ReturnKeyPress.h"

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A screen in an offscreen window with the application's key habits, pressed key by key.
class KeyboardReachScreen
{
public:
    explicit KeyboardReachScreen(const QByteArray &source)
    {
        ControlAccessibleInterface::install();
        ReturnKeyPress::install();
        m_root = qobject_cast<QQuickItem *>(m_harness.create(source, {}, QSize(640, 480)));
        EXPECT_TRUE(m_root);
        // Assistive technology arrives once the screen is built, as it does for the application.
        QAccessible::setActive(true);
        m_harness.window()->requestActivate();
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_harness.window()));
    }
    ~KeyboardReachScreen()
    {
        EXPECT_TRUE(m_harness.warnings().isEmpty()) << m_harness.warnings().join(u'\n').toStdString();
    }

    QQuickItem *root() const { return m_root; }
    QQuickItem *item(const char *name) const
    {
        return QmlTestHarness::findItem(m_harness.window()->contentItem(), QString::fromLatin1(name));
    }
    std::string focused() const
    {
        QQuickItem *focus = m_harness.window()->activeFocusItem();
        return focus ? focus->objectName().toStdString() : std::string("nothing");
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) const
    {
        QTest::keyClick(m_harness.window(), key, modifiers);
    }
    int count(const char *property) const { return m_root->property(property).toInt(); }

private:
    QmlTestHarness m_harness;
    QQuickItem *m_root = nullptr;
};

} // namespace

// A dialog with a default action on Return, and around its buttons an item that would take Return
// for itself: a focused push button takes Return as its press, and the default action runs only
// while no push button has the focus.
TEST(KeyboardReachScreen, OnADialogReturnPressesTheFocusedButtonAndTheDefaultActionOnlyWithoutOne)
{
    KeyboardReachScreen screen(R"(
import QtQuick
import QtQuick.Controls.Basic
Item {
    id: root
    property int cancelled: 0
    property int confirmed: 0
    property int ticks: 0
    property int defaultActions: 0
    Popup {
        id: dialog
        objectName: "dialog"
        width: 400; height: 240
        modal: true
        focus: true
        closePolicy: Popup.NoAutoClose
        Shortcut {
            sequences: ["Return", "Enter"]
            enabled: dialog.opened
            onActivated: root.defaultActions += 1
        }
        contentItem: Column {
            objectName: "dialogContent"
            Keys.onReturnPressed: event => event.accepted = true
            Keys.onEnterPressed: event => event.accepted = true
            Button { objectName: "cancel"; text: "取消"; onClicked: root.cancelled += 1 }
            Button { objectName: "confirm"; text: "确认"; onClicked: root.confirmed += 1 }
            // A plain square for the box: the style's own check image leaves a texture behind at
            // exit that the leak checker reports.
            CheckBox {
                objectName: "tick"; text: "不再询问"; onClicked: root.ticks += 1
                indicator: Rectangle { implicitWidth: 16; implicitHeight: 16 }
            }
        }
    }
}
)");
    QObject *dialog = screen.root()->findChild<QObject *>(u"dialog"_qs);
    ASSERT_TRUE(dialog);
    QMetaObject::invokeMethod(dialog, "open");
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->property("opened").toBool(); }));
    struct Case
    {
        const char *focus;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int cancelled, confirmed, ticks, defaultActions;
    };
    const Case cases[]{
        {"cancel", Qt::Key_Return, {}, 1, 0, 0, 0},
        {"confirm", Qt::Key_Enter, Qt::KeypadModifier, 0, 1, 0, 0},
        {"cancel", Qt::Key_Space, {}, 1, 0, 0, 0},
        // A tick box is no push button: Return is the dialog's answer there, Space ticks it.
        {"tick", Qt::Key_Return, {}, 0, 0, 0, 1},
        {"dialogContent", Qt::Key_Return, {}, 0, 0, 0, 1},
        {"cancel", Qt::Key_Return, Qt::ControlModifier, 0, 0, 0, 0},
    };
    for (const Case &row : cases) {
        const std::string what = std::string(row.focus) + " " + QKeySequence(row.key | row.modifiers).toString().toStdString();
        const int before[]{screen.count("cancelled"), screen.count("confirmed"), screen.count("ticks"),
                           screen.count("defaultActions")};
        screen.item(row.focus)->forceActiveFocus(Qt::TabFocusReason);
        screen.press(row.key, row.modifiers);
        EXPECT_EQ(screen.count("cancelled") - before[0], row.cancelled) << what;
        EXPECT_EQ(screen.count("confirmed") - before[1], row.confirmed) << what;
        EXPECT_EQ(screen.count("ticks") - before[2], row.ticks) << what;
        EXPECT_EQ(screen.count("defaultActions") - before[3], row.defaultActions) << what;
    }
}

// Four choices, the third disabled, between two buttons: the group is one Tab stop on its checked
// choice, the arrows move the choice round past the disabled one, and a choice its owner refuses
// keeps the focus without becoming a second stop. Choices added later join the group.
TEST(KeyboardReachScreen, AnOptionGroupIsOneTabStopWhoseChoiceTheArrowsMove)
{
    KeyboardReachScreen screen(R"(
import QtQuick
import QtQuick.Controls.Basic
import Mirelune.Style
Column {
    id: root
    property var options: ["a", "b", "c", "d"]
    property string chosen: "b"
    property bool locked: false
    Button { objectName: "before"; text: "之前" }
    Row {
        objectName: "group"
        OptionGroup.enabled: true
        Accessible.role: Accessible.Grouping
        Accessible.name: "速度"
        Repeater {
            model: root.options
            delegate: RadioButton {
                id: choice
                required property string modelData
                objectName: "choice_" + modelData
                text: modelData
                enabled: modelData !== "c"
                focusPolicy: Qt.TabFocus
                checked: root.chosen === modelData
                autoExclusive: false
                onClicked: {
                    if (!root.locked)
                        root.chosen = modelData
                    checked = Qt.binding(() => root.chosen === choice.modelData)
                }
            }
        }
    }
    Button { objectName: "after"; text: "之后" }
}
)");
    const auto chosen = [&] { return screen.root()->property("chosen").toString().toStdString(); };
    const auto showsRing = [&](const char *name) { return screen.item(name)->property("visualFocus").toBool(); };
    screen.item("before")->forceActiveFocus(Qt::TabFocusReason);
    screen.press(Qt::Key_Tab);
    EXPECT_EQ(screen.focused(), "choice_b") << "Tab enters on the checked choice";
    screen.press(Qt::Key_Tab);
    EXPECT_EQ(screen.focused(), "after") << "the next Tab leaves the group";
    screen.press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(screen.focused(), "choice_b");

    struct Step
    {
        Qt::Key key;
        const char *lands;
    };
    for (const Step &step : {Step{Qt::Key_Right, "d"}, Step{Qt::Key_Right, "a"}, Step{Qt::Key_Left, "d"},
                             Step{Qt::Key_Down, "a"}, Step{Qt::Key_Up, "d"}}) {
        screen.press(step.key);
        EXPECT_EQ(chosen(), step.lands);
        EXPECT_EQ(screen.focused(), "choice_" + std::string(step.lands));
        EXPECT_TRUE(showsRing(("choice_" + std::string(step.lands)).c_str()));
    }
    screen.press(Qt::Key_Tab);
    EXPECT_EQ(screen.focused(), "after");
    screen.press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(screen.focused(), "choice_d") << "the group is entered on its new choice";

    // Each choice that can take the focus reads as focusable, though one Tab stop stands for all.
    for (const char *name : {"choice_a", "choice_b", "choice_d"}) {
        QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(screen.item(name));
        ASSERT_TRUE(reader) << name;
        EXPECT_TRUE(reader->state().focusable) << name;
    }
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(screen.item("choice_c"))->state().focusable);

    // An owner that keeps its value: the focus moves on, the choice stays, and Tab still leaves.
    screen.root()->setProperty("locked", true);
    screen.press(Qt::Key_Right);
    EXPECT_EQ(screen.focused(), "choice_a");
    EXPECT_EQ(chosen(), "d");
    screen.press(Qt::Key_Tab);
    EXPECT_EQ(screen.focused(), "after");
    screen.press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(screen.focused(), "choice_d");

    // A choice the Repeater adds later is one of the group's, and no Tab stop of its own.
    screen.root()->setProperty("locked", false);
    screen.root()->setProperty("options", QStringList{u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs, u"e"_qs});
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.item("choice_e") != nullptr; }));
    screen.item("before")->forceActiveFocus(Qt::TabFocusReason);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        screen.item("before")->forceActiveFocus(Qt::TabFocusReason);
        screen.press(Qt::Key_Tab);
        screen.press(Qt::Key_Tab);
        return screen.focused() == "after";
    })) << "Tab from the group reached " << screen.focused();
    screen.press(Qt::Key_Backtab, Qt::ShiftModifier);
    screen.press(Qt::Key_Right);
    EXPECT_EQ(chosen(), "e");
}
