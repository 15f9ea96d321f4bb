import QtQuick
import QtQuick.Layouts
import Mirelune.Style

// The sidebar entry of the operation-history page.
Rectangle {
    id: entry
    property bool shown: false
    signal clicked()

    objectName: "operationHistoryEntry"
    implicitHeight: 46
    radius: 11
    color: shown ? Qt.alpha(AppTheme.accent, 0.12) : "transparent"

    Accessible.role: Accessible.Button
    Accessible.name: qsTr("操作记录，清理与卸载只读记录")
    Accessible.selected: shown
    Accessible.onPressAction: entry.clicked()

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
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

    TapHandler { onTapped: entry.clicked() }
    HoverHandler { cursorShape: Qt.PointingHandCursor }
}
