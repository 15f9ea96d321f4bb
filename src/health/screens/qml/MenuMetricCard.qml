import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Health

// One metric card of the menu-bar panel (disk, memory, battery): symbol, title and status, a large
// value, a detail line and, when there is a progress, a thin bar. Read as one element, its texts
// within it.
Item {
    id: root
    property string title
    property string status
    property string value
    property string detail
    property string symbol
    property color tint: AppTheme.accent
    property bool hasProgress: false
    property real progress: 0
    property bool statusIsHealthy: false

    implicitHeight: 110
    Accessible.role: Accessible.StaticText
    Accessible.name: [title, status, value, detail].concat(hasProgress ? [MenuPanelGeometry.spokenPercent(progress)] : [])
                     .join("，")

    MenuGlassSurface {
        anchors.fill: parent
        radius: 16
    }

    // Every row has a fixed height, so no font can push the bar out of the card: 26 for the title row,
    // 28 for the value, 14 for the detail and 5 for the bar, which keeps to the content's bottom edge.
    ColumnLayout {
        objectName: "metricContent"
        anchors.fill: parent
        anchors.margins: 12
        spacing: 0

        RowLayout {
            spacing: 9
            Layout.fillWidth: true
            Layout.preferredHeight: 26
            Rectangle {
                implicitWidth: 26
                implicitHeight: 26
                radius: 8
                color: Qt.alpha(root.tint, 0.12)
                SymbolImage {
                    anchors.centerIn: parent
                    name: root.symbol
                    size: 15
                    color: root.tint
                }
            }
            Text {
                text: root.title
                textFormat: Text.PlainText
                color: MenuPalette.primary
                font.pixelSize: 12
                font.weight: Font.DemiBold
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 10
                elide: Text.ElideRight
                Layout.fillWidth: true
                Layout.minimumWidth: 20
                Accessible.ignored: true
            }
            Text {
                objectName: "metricStatus"
                text: root.status
                textFormat: Text.PlainText
                color: root.statusIsHealthy ? AppTheme.healthy : AppTheme.warning
                font.pixelSize: 10
                font.weight: Font.DemiBold
                elide: Text.ElideRight
                Layout.maximumWidth: 96
                Accessible.ignored: true
            }
        }
        MenuCountingText {
            objectName: "metricValue"
            text: root.value
            font.pixelSize: 26
            font.weight: Font.Medium
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: Math.floor(26 * 0.72)
            lineHeightMode: Text.FixedHeight
            lineHeight: 28
            maximumLineCount: 1
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
            Layout.fillWidth: true
            Layout.topMargin: 4
            Layout.preferredHeight: 28
            Layout.maximumHeight: 28
            Accessible.ignored: true
        }
        Text {
            objectName: "metricDetail"
            text: root.detail
            textFormat: Text.PlainText
            color: MenuPalette.secondary
            font.pixelSize: 10
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: Math.floor(10 * 0.76)
            maximumLineCount: 1
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
            Layout.fillWidth: true
            Layout.topMargin: 3
            Layout.preferredHeight: 14
            Layout.maximumHeight: 14
            Accessible.ignored: true
        }
        Item { Layout.fillHeight: true }
        MenuProgressBar {
            objectName: "metricBar"
            visible: root.hasProgress
            value: root.progress
            tint: root.tint
            Layout.fillWidth: true
            Layout.preferredHeight: 5
            Accessible.role: Accessible.ProgressBar
            Accessible.name: root.title
            Accessible.description: MenuPanelGeometry.spokenPercent(root.progress)
        }
    }
}
