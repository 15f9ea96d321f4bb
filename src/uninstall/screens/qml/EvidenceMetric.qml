import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets

// A small tile of one count of a coverage record; `value` arrives in the locale's integer format.
Rectangle {
    id: root
    property string title
    property string value

    Layout.fillWidth: true
    radius: 11
    color: AppTheme.recessedSurface
    implicitWidth: column.implicitWidth + 16
    implicitHeight: column.implicitHeight + 16
    Accessible.role: Accessible.StaticText
    Accessible.name: title + " " + value

    ColumnLayout {
        id: column
        x: 8
        y: 8
        width: root.width - 16
        spacing: 2
        Text {
            text: root.title
            textFormat: Text.PlainText
            color: AppTheme.secondaryText
            font.pixelSize: TextStyle.caption2
            Accessible.ignored: true
        }
        Text {
            objectName: "evidenceMetricValue"
            text: root.value
            textFormat: Text.PlainText
            color: AppTheme.primaryText
            font.pixelSize: TextStyle.callout
            font.weight: Font.DemiBold
            Accessible.ignored: true
        }
    }
}
