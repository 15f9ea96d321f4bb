import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets

// One place the scan will read: its risk symbol, name, folder (selectable) and risk badge. Read by
// assistive technology as one element.
RowLayout {
    id: root
    property string title
    property string locationText
    property string risk
    readonly property var badge: CleanupWidgetTexts.riskBadge(risk)

    spacing: 16
    Accessible.role: Accessible.StaticText
    Accessible.name: title + " " + locationText + " " + badge.text
    AccessibleElement.combined: true

    SymbolImage {
        objectName: "scopeRiskSymbol"
        Layout.alignment: Qt.AlignTop
        name: root.badge.symbol
        size: TextStyle.title3 + 2
        color: AppTheme[root.badge.tone]
    }
    ColumnLayout {
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignTop
        spacing: 4
        Text {
            Layout.fillWidth: true
            text: root.title
            textFormat: Text.PlainText
            color: AppTheme.primaryText
            font.pixelSize: TextStyle.body
            font.weight: Font.Medium
        }
        SelectableText {
            objectName: "scopeLocation"
            Layout.fillWidth: true
            text: root.locationText
            color: AppTheme.secondaryText
            font.family: TextStyle.monospaceFamily
            font.pixelSize: TextStyle.caption
        }
    }
    RiskBadge {
        Layout.alignment: Qt.AlignTop
        risk: root.risk
    }
}
