import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets

// One figure of the issue summary: the number (already grouped) above its title.
ColumnLayout {
    id: root
    property string title
    property string value

    spacing: 2
    Accessible.role: Accessible.StaticText
    Accessible.name: title + " " + value
    Text {
        objectName: "issueMetricValue"
        text: root.value
        textFormat: Text.PlainText
        color: AppTheme.primaryText
        font.pixelSize: TextStyle.callout
        font.weight: Font.DemiBold
        Accessible.ignored: true
    }
    Text {
        text: root.title
        textFormat: Text.PlainText
        color: AppTheme.secondaryText
        font.pixelSize: TextStyle.caption2
        Accessible.ignored: true
    }
}
