import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Mirelune.Style

// The main window's menu bar: one title, the menu's own, whose menu opens below it on a click, or on
// F10 with its first item focused. In the open menu Up and Down move, Return or Space chooses. The
// menu closes on Escape, a click elsewhere, a second click on the title, an item chosen or the window
// left for another; the focus goes back to the control that had it as the menu opened, and the next
// click on the title or F10 opens it again. The title is lit while its menu is open or the pointer is
// over it, and rests otherwise.
Rectangle {
    id: bar
    required property T.Menu menu

    implicitHeight: 40
    implicitWidth: titleButton.implicitWidth
    color: palette.button
    Accessible.role: Accessible.MenuBar

    readonly property bool windowActive: Window.active
    onWindowActiveChanged: if (!windowActive) menu.close()

    // Opens the menu as the keyboard does: the first item takes the focus with its ring.
    function openFromKeyboard() {
        bar.menu.open()
        const first = bar.menu.itemAt(0)
        if (!first)
            return
        bar.menu.currentIndex = 0
        first.forceActiveFocus(Qt.TabFocusReason)
    }

    // The title is out of the Tab chain, as a menu bar is; F10 reaches the menu instead.
    Shortcut {
        sequence: "F10"
        enabled: bar.windowActive && !bar.menu.visible
        onActivated: bar.openFromKeyboard()
    }
    readonly property OverlayPresence presence: OverlayPresence {
        popup: bar.menu
        role: Accessible.PopupMenu
        name: bar.menu.title
    }

    T.AbstractButton {
        id: titleButton
        objectName: "menuBarTitle"
        height: parent.height
        hoverEnabled: true
        focusPolicy: Qt.NoFocus
        leftPadding: 12
        rightPadding: 16
        implicitWidth: leftPadding + label.implicitWidth + rightPadding
        text: bar.menu.title
        // The menu this title opens.
        readonly property T.Menu menu: bar.menu
        Accessible.role: Accessible.MenuItem
        Accessible.name: text

        contentItem: Text {
            id: label
            text: titleButton.text
            textFormat: Text.PlainText
            font: titleButton.font
            color: bar.palette.buttonText
            verticalAlignment: Text.AlignVCenter
            Accessible.ignored: true
        }
        background: Rectangle {
            color: bar.menu.visible || titleButton.hovered ? bar.palette.highlight : "transparent"
        }
        onClicked: bar.menu.visible ? bar.menu.close() : bar.menu.open()
    }

    // The menu hangs below its title; a press on the title is left to the title, which closes it.
    readonly property Binding menuParent: Binding {
        target: bar.menu
        property: "parent"
        value: titleButton
    }
    readonly property Binding menuPlace: Binding {
        target: bar.menu
        property: "y"
        value: titleButton.height
    }
    readonly property Binding menuClosing: Binding {
        target: bar.menu
        property: "closePolicy"
        value: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutsideParent
    }
}
