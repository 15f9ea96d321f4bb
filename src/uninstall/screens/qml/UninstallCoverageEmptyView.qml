import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets

// Shown in place of an empty leftover or background-item list: the coverage verdict of that list's
// report, so that an empty list never reads as "nothing there" unless its scan completed.
// `summary` is UninstallCoverageSummary::toVariantMap(); `symbol` is the caller's.
Rectangle {
    id: root
    property var summary: ({})
    property string symbol
    readonly property color tint: AppTheme[summary.tone ?? "accent"]

    radius: 11
    color: AppTheme.recessedSurface
    implicitWidth: column.implicitWidth + 48
    implicitHeight: column.implicitHeight + 48
    Accessible.role: Accessible.StaticText
    Accessible.name: [summary.title ?? "", summary.message ?? "", summary.countsLine ?? ""].filter(t => t !== "").join(" ")

    ColumnLayout {
        id: column
        x: 24
        y: 24
        width: root.width - 48
        spacing: 8
        SymbolImage {
            objectName: "coverageEmptySymbol"
            Layout.alignment: Qt.AlignHCenter
            name: root.symbol
            size: TextStyle.title2
            color: root.tint
        }
        Text {
            objectName: "coverageEmptyTitle"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: root.summary.title ?? ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: AppTheme.primaryText
            font.pixelSize: TextStyle.headline
            font.weight: Font.DemiBold
            Accessible.ignored: true
        }
        Text {
            objectName: "coverageEmptyMessage"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: root.summary.message ?? ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: AppTheme.secondaryText
            font.pixelSize: TextStyle.caption
            Accessible.ignored: true
        }
        Text {
            objectName: "coverageEmptyCounts"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            visible: text !== ""
            text: root.summary.countsLine ?? ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: AppTheme.secondaryText
            font.pixelSize: TextStyle.caption2
            Accessible.ignored: true
        }
    }
}
