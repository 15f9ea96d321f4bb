import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets

// A titled value tile of the uninstaller's progress cards, on a recessed box stretched to the width
// it is given. `title` and `value` arrive worded and formatted and are shown as they are; the tile
// is one element for assistive technology.
Rectangle {
    id: root
    property string title
    property string value
    property string symbol

    Layout.fillWidth: true
    radius: 11
    color: AppTheme.recessedSurface
    implicitWidth: row.implicitWidth + 32
    implicitHeight: row.implicitHeight + 32
    Accessible.role: Accessible.StaticText
    Accessible.name: title + " " + value

    RowLayout {
        id: row
        x: 16
        y: 16
        width: root.width - 32
        spacing: 8
        SymbolImage {
            name: root.symbol
            size: 18
            color: AppTheme.indigo
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                Layout.fillWidth: true
                text: root.title
                textFormat: Text.PlainText
                color: AppTheme.secondaryText
                font.pixelSize: TextStyle.caption
                elide: Text.ElideRight
                Accessible.ignored: true
            }
            Text {
                objectName: "uninstallMetricValue"
                Layout.fillWidth: true
                text: root.value
                textFormat: Text.PlainText
                color: AppTheme.primaryText
                font.pixelSize: TextStyle.headline
                font.weight: Font.DemiBold
                elide: Text.ElideRight
                Accessible.ignored: true
            }
        }
    }
}
