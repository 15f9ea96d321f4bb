import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Space

// The head of a space-analysis card: its title with a capsule naming the state, and the line under
// them. Read as the card's heading: the title, then the state and the line.
ColumnLayout {
    id: header
    property string title
    property string stateTitle
    property string metaLine

    Layout.fillWidth: true
    spacing: 4
    Accessible.role: Accessible.Heading
    Accessible.name: title
    Accessible.description: stateTitle + "，" + metaLine

    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        Text {
            text: header.title
            textFormat: Text.PlainText
            color: AppTheme.primaryText
            font.pixelSize: 15
            font.weight: Font.DemiBold
            Layout.alignment: Qt.AlignBaseline
            Accessible.ignored: true
        }
        SpaceAnalysisBadge {
            objectName: "stateBadge"
            text: header.stateTitle
            tint: AppTheme.accent
            fillOpacity: 0.14
            Layout.alignment: Qt.AlignVCenter
            Accessible.ignored: true
        }
        Item { Layout.fillWidth: true; Layout.minimumWidth: 8 }
    }
    Text {
        objectName: "metaLine"
        Layout.fillWidth: true
        text: header.metaLine
        textFormat: Text.PlainText
        color: AppTheme.secondaryText
        font.pixelSize: 11
        wrapMode: Text.Wrap
        Accessible.ignored: true
    }
}
