import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Health

// One trend series of the dashboard as a 64 pt line chart, or a plain notice when the caller says
// there are not enough points. `series` is the series' stored word ("cpu", "memoryPressure",
// "network", "disk"); `points` is SystemHealthTrendChart.toVariantList of the series, oldest first.
// It never extrapolates or predicts.
Rectangle {
    id: root
    property string series
    property var points: []
    property bool hasEnoughPoints: false
    readonly property var chartPoints: SystemHealthTrendChart.chartPath(points, chart.width, chart.height)
    readonly property string summary: SystemHealthTrendChart.spokenSummary(points)

    radius: 11
    color: AppTheme.recessedSurface
    implicitWidth: column.implicitWidth + 32
    implicitHeight: column.implicitHeight + 32

    Accessible.role: Accessible.Grouping
    Accessible.name: SystemHealthTrendChart.title(series)

    ColumnLayout {
        id: column
        x: 16
        y: 16
        width: root.width - 32
        spacing: 8

        RowLayout {
            spacing: 8
            Layout.fillWidth: true
            Text {
                id: titleText
                text: SystemHealthTrendChart.title(root.series)
                textFormat: Text.PlainText
                color: AppTheme.primaryText
                font.pixelSize: 14
                font.weight: Font.DemiBold
                Layout.alignment: Qt.AlignTop
                Accessible.role: Accessible.Heading
            }
            Item { Layout.fillWidth: true; Layout.minimumWidth: 8 }
            // On the title's baseline, rounded to a whole pixel (AppTheme.baselineMargin).
            Text {
                text: SystemHealthTrendChart.unitNote(root.series)
                textFormat: Text.PlainText
                color: AppTheme.secondaryText
                font.pixelSize: 10
                Layout.alignment: Qt.AlignTop
                Layout.topMargin: AppTheme.baselineMargin(titleText, this)
            }
        }

        Item {
            id: chart
            objectName: "trendChart"
            visible: root.hasEnoughPoints
            Layout.fillWidth: true
            Layout.preferredHeight: 64

            Accessible.role: Accessible.Chart
            Accessible.name: SystemHealthTrendChart.chartAccessibleName(root.series)
            Accessible.description: root.summary

            StrokedPolyline {
                anchors.fill: parent
                anchors.margins: -overhang
                visible: root.chartPoints.length > 1
                Accessible.ignored: true
                strokeColor: AppTheme.accent
                strokeWidth: 2
                points: root.chartPoints
            }
        }

        Text {
            objectName: "shortageNotice"
            visible: !root.hasEnoughPoints
            text: qsTr("数据不足，暂不显示趋势")
            textFormat: Text.PlainText
            color: AppTheme.secondaryText
            font.pixelSize: 12
            wrapMode: Text.Wrap
            Layout.fillWidth: true
            Accessible.role: Accessible.StaticText
            Accessible.name: SystemHealthTrendChart.shortageAccessibleName(root.series)
            Accessible.description: SystemHealthTrendChart.shortageAccessibleValue(root.points.length)
        }
    }
}
