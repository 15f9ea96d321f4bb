import QtQuick
import QtQuick.Templates as T
import Mirelune.Style
import Mirelune.App

// The tray item's menu where the tray host draws none of its own (an XEmbed tray): a small window at
// the pointer that assistive technology reads as a menu of three items, About, Settings and Quit. It
// opens with the keyboard on its first item; Up and Down move, Return, Space or a click chooses, and
// Escape or a click elsewhere closes it.
Window {
    id: trayMenu
    objectName: "trayMenuWindow"
    title: qsTr("Mire Lune")
    flags: Qt.Tool | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
    color: AppTheme.dialogSurface
    width: 220
    height: items.implicitHeight + 12

    onActiveChanged: if (!active) close()
    InitialFocus { window: trayMenu }
    Shortcut {
        sequence: "Escape"
        onActivated: trayMenu.close()
    }

    function choose(action) {
        trayMenu.close()
        if (action === "quit")
            AppEnvironment.quit()
        else
            AppEnvironment.openWindow(action)
    }

    Rectangle {
        anchors.fill: parent
        color: "transparent"
        border.width: 1
        border.color: AppTheme.dialogEdge
    }

    Column {
        id: items
        objectName: "trayMenu"
        x: 6
        y: 6
        width: trayMenu.width - 12
        Accessible.role: Accessible.PopupMenu
        Accessible.name: trayMenu.title

        Repeater {
            id: entries
            model: [
                { action: "about", title: qsTr("关于 Mire Lune"), separated: false },
                { action: "settings", title: qsTr("设置…"), separated: false },
                { action: "quit", title: qsTr("退出 Mire Lune"), separated: true }
            ]
            delegate: Column {
                id: entry
                required property var modelData
                required property int index
                width: items.width
                Rectangle {
                    visible: entry.modelData.separated
                    width: parent.width
                    height: 9
                    color: "transparent"
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width
                        height: 1
                        color: AppTheme.dialogEdge
                    }
                }
                T.MenuItem {
                    id: item
                    objectName: "trayMenuItem_" + entry.modelData.action
                    width: parent.width
                    implicitHeight: 30
                    text: entry.modelData.title
                    focusPolicy: Qt.TabFocus
                    hoverEnabled: true
                    Accessible.role: Accessible.MenuItem
                    Accessible.name: text
                    Keys.onUpPressed: entries.itemAt((entry.index + entries.count - 1) % entries.count).focusItem()
                    Keys.onDownPressed: entries.itemAt((entry.index + 1) % entries.count).focusItem()
                    onClicked: trayMenu.choose(entry.modelData.action)
                    background: Rectangle {
                        radius: 6
                        color: item.hovered || item.activeFocus ? Qt.alpha(AppTheme.accent, 0.22) : "transparent"
                    }
                    contentItem: Text {
                        leftPadding: 10
                        text: item.text
                        textFormat: Text.PlainText
                        color: AppTheme.primaryText
                        font.pixelSize: 13
                        verticalAlignment: Text.AlignVCenter
                    }
                }
                function focusItem() { item.forceActiveFocus(Qt.TabFocusReason) }
            }
        }
    }
}
