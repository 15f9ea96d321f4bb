import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets
import Mirelune.Uninstall

// "占用全景" of the selected application, read-only: how completely its footprint was checked, the
// bundle, the attributable leftovers, the background items and what could not be read or
// attributed, the de-duplicated total and the collapsible "依据与限制". Everything comes from one
// AppFootprintReport (`report`); while there is none the panel says it is still summing up. It
// offers no action.
Rectangle {
    id: root
    property var report

    readonly property var texts: AppFootprintPanelTexts.panel(report)
    readonly property color badgeColor: AppTheme[texts.badgeTone]

    radius: 11
    color: AppTheme.recessedSurface
    implicitWidth: column.implicitWidth + 32
    implicitHeight: column.implicitHeight + 32

    ColumnLayout {
        id: column
        x: 16
        y: 16
        width: root.width - 32
        spacing: 16

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Text {
                Layout.alignment: Qt.AlignTop
                text: qsTr("占用全景")
                textFormat: Text.PlainText
                color: AppTheme.primaryText
                font.pixelSize: TextStyle.headline
                font.weight: Font.DemiBold
                Accessible.name: qsTr("占用全景")
                Accessible.role: Accessible.Heading
            }
            Item { Layout.fillWidth: true }
            Rectangle {
                objectName: "footprintBadge"
                Layout.alignment: Qt.AlignTop
                radius: height / 2
                color: Qt.alpha(root.badgeColor, 0.12)
                implicitWidth: badgeText.implicitWidth + 16
                implicitHeight: badgeText.implicitHeight + 8
                Accessible.role: Accessible.StaticText
                Accessible.name: qsTr("检查完整度")
                Accessible.description: root.texts.badgeText
                Text {
                    id: badgeText
                    anchors.centerIn: parent
                    text: root.texts.badgeText
                    textFormat: Text.PlainText
                    color: root.badgeColor
                    font.pixelSize: TextStyle.caption
                    font.weight: Font.DemiBold
                    Accessible.ignored: true
                }
            }
        }

        RowLayout {
            objectName: "footprintWaiting"
            visible: !root.texts.hasReport
            spacing: 8
            Accessible.role: Accessible.StaticText
            Accessible.name: qsTr("占用全景正在汇总")
            Accessible.description: waitingText.text
            BusyIndicator {
                running: parent.visible
                implicitWidth: 18
                implicitHeight: 18
                Accessible.ignored: true
            }
            Text {
                id: waitingText
                text: qsTr("正在汇总应用占用全景…")
                textFormat: Text.PlainText
                color: AppTheme.secondaryText
                font.pixelSize: TextStyle.callout
                Accessible.ignored: true
            }
        }

        RowLayout {
            objectName: "footprintConclusion"
            Layout.fillWidth: true
            visible: root.texts.hasReport
            spacing: 6
            Accessible.role: Accessible.StaticText
            Accessible.name: root.texts.conclusion
            SymbolImage {
                Layout.alignment: Qt.AlignTop
                name: "circle.grid.2x2"
                size: TextStyle.callout + 3
                color: AppTheme.secondaryText
            }
            Text {
                Layout.fillWidth: true
                text: root.texts.conclusion
                textFormat: Text.PlainText
                color: AppTheme.secondaryText
                font.pixelSize: TextStyle.callout
                wrapMode: Text.Wrap
                Accessible.ignored: true
            }
        }

        ColumnLayout {
            objectName: "footprintTiers"
            Layout.fillWidth: true
            visible: root.texts.showsTiers
            spacing: 8
            Repeater {
                model: root.texts.tierRows
                delegate: AppFootprintTierRow {
                    required property var modelData
                    Layout.fillWidth: true
                    row: modelData
                }
            }
        }

        RowLayout {
            objectName: "footprintTotal"
            Layout.fillWidth: true
            visible: root.texts.showsTiers
            spacing: 8
            Accessible.role: Accessible.StaticText
            Accessible.name: qsTr("已知占用合计，应用本体与可归属残留相加并已去重")
            Accessible.description: root.texts.totalAccessibilityValue
            Text {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                text: qsTr("已知占用合计（应用本体＋可归属残留，已去重）")
                textFormat: Text.PlainText
                color: AppTheme.primaryText
                font.pixelSize: TextStyle.callout
                font.weight: Font.DemiBold
                wrapMode: Text.Wrap
                Accessible.ignored: true
            }
            Text {
                objectName: "footprintTotalValue"
                Layout.alignment: Qt.AlignTop
                visible: text !== ""
                text: root.texts.totalText
                textFormat: Text.PlainText
                color: root.texts.totalIsWarning ? AppTheme.warning : AppTheme.primaryText
                font.pixelSize: root.texts.totalIsWarning ? TextStyle.callout : TextStyle.headline
                font.weight: Font.DemiBold
                Accessible.ignored: true
            }
        }

        Text {
            objectName: "footprintDedupNote"
            Layout.fillWidth: true
            visible: root.texts.dedupNote !== ""
            text: root.texts.dedupNote
            textFormat: Text.PlainText
            color: AppTheme.secondaryText
            font.pixelSize: TextStyle.caption
            wrapMode: Text.Wrap
        }

        AppFootprintScopeDisclosure {
            objectName: "footprintScope"
            Layout.fillWidth: true
            visible: root.texts.hasReport
            dedupLines: root.texts.dedupLines
            gapLines: root.texts.gapLines
        }
    }
}
