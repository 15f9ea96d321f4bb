import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets

// A number tile of the scan results: a caption over a bold value kept on one line, shrinking to
// three quarters of its size before it is cut.
Rectangle {
    id: root
    property string title
    property string value

    Layout.fillWidth: true
    radius: 11
    color: AppTheme.cardSurface
    border.width: 1
    // The separator colour at 45 %.
    border.color: Qt.rgba(1, 1, 1, 0.1 * 0.45)
    implicitWidth: column.implicitWidth + 32
    implicitHeight: column.implicitHeight + 32
    Accessible.role: Accessible.StaticText
    Accessible.name: title + " " + value

    ColumnLayout {
        id: column
        x: 16
        y: 16
        width: root.width - 32
        spacing: 4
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
            objectName: "summaryMetricValue"
            Layout.fillWidth: true
            text: root.value
            textFormat: Text.PlainText
            color: AppTheme.primaryText
            font.pixelSize: TextStyle.title3
            font.weight: Font.Bold
            maximumLineCount: 1
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: Math.ceil(TextStyle.title3 * 0.75)
            elide: Text.ElideRight
            Accessible.ignored: true
        }
    }
}
