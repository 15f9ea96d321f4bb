import QtQuick
import QtQuick.Templates as T
import QtQuick.Layouts
import Mirelune.Style

// The sidebar entry of the operation-history page.
T.AbstractButton {
    id: entry
    property bool shown: false

    objectName: "operationHistoryEntry"
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: 46
    leftPadding: 8
    rightPadding: 8
    hoverEnabled: true

    Accessible.role: Accessible.Button
    Accessible.name: qsTr("操作记录，清理与卸载只读记录")
    Accessible.selected: shown

    contentItem: RowLayout {
        spacing: 8
        SymbolImage {
            name: "clock.arrow.trianglehead.counterclockwise.rotate.90"
            size: 17
            Layout.preferredWidth: 22
        }
        ColumnLayout {
            spacing: 1
            Layout.fillWidth: true
            Text {
                text: qsTr("操作记录")
                textFormat: Text.PlainText
                color: AppTheme.primaryText
                font.pixelSize: 13
                font.weight: Font.DemiBold
            }
            Text {
                text: qsTr("清理与卸载 · 只读")
                textFormat: Text.PlainText
                color: AppTheme.secondaryText
                font.pixelSize: 10
            }
        }
    }
    background: Rectangle {
        radius: 11
        color: entry.shown ? Qt.alpha(AppTheme.accent, 0.12) : "transparent"
    }

    FocusRing { radius: 13 }
    HoverHandler { cursorShape: Qt.PointingHandCursor }
}
