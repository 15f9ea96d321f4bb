import QtQuick
import QtQuick.Layouts
import Mirelune.Style

// The store's notices above the records or the empty state; notices about damage are warnings.
ColumnLayout {
    id: root
    // The page presenter's noticeRows.
    property var notices: []

    spacing: 6
    visible: notices.length > 0

    Repeater {
        model: root.notices
        delegate: RowLayout {
            id: notice
            required property var modelData
            readonly property bool corrupt: modelData.corrupt
            Layout.fillWidth: true
            Layout.leftMargin: 8
            Layout.rightMargin: 8
            spacing: 6
            Accessible.role: Accessible.StaticText
            Accessible.name: modelData.text
            AccessibleElement.combined: true
            SymbolImage {
                objectName: "noticeSymbol"
                Layout.alignment: Qt.AlignTop
                name: notice.corrupt ? "exclamationmark.triangle.fill" : "arrow.triangle.2.circlepath"
                color: notice.corrupt ? AppTheme.warning : AppTheme.secondaryText
                size: 13
            }
            Text {
                objectName: "noticeText"
                Layout.fillWidth: true
                text: notice.modelData.text
                textFormat: Text.PlainText
                color: notice.corrupt ? AppTheme.warning : AppTheme.secondaryText
                font.pixelSize: 11
                wrapMode: Text.Wrap
            }
        }
    }
}
