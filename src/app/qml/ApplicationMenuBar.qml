import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T

// The main window's menu bar: one title, the menu's own, whose menu opens below it on a click. The
// menu closes on Escape, a click elsewhere, a second click on the title, an item chosen or the window
// left for another, and whichever way it closed, the next click on the title opens it again. The
// title is lit while its menu is open or the pointer is over it, and rests otherwise.
Rectangle {
    id: bar
    required property T.Menu menu

    implicitHeight: 40
    implicitWidth: titleButton.implicitWidth
    color: palette.button
    Accessible.role: Accessible.MenuBar

    readonly property bool windowActive: Window.active
    onWindowActiveChanged: if (!windowActive) menu.close()

    T.AbstractButton {
        id: titleButton
        objectName: "menuBarTitle"
        height: parent.height
        hoverEnabled: true
        // Out of the Tab chain, as a menu bar is: the menu's commands have their own shortcuts.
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
