import QtQuick
import QtQuick.Layouts
import Mirelune.Style

// One card of the settings page's grid: a bold title over a caption, a divider, then the card's own
// controls, at the top of a standard card at least 160 points high.
CardSurface {
    id: group
    property string title
    property string subtitle
    default property alias content: body.data

    Accessible.role: Accessible.Grouping
    Accessible.name: title

    ColumnLayout {
        width: group.availableWidth
        spacing: 16

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Text {
                objectName: "settingsGroupTitle"
                Layout.fillWidth: true
                text: group.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: AppTheme.primaryText
                font.pixelSize: 17
                font.weight: Font.Bold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Text {
                Layout.fillWidth: true
                text: group.subtitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: AppTheme.secondaryText
                font.pixelSize: 11
            }
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Qt.rgba(1, 1, 1, 0.12)
        }
        ColumnLayout {
            id: body
            Layout.fillWidth: true
            spacing: 12
        }
    }

    implicitHeight: Math.max(160, contentHeight + topPadding + bottomPadding)
}
