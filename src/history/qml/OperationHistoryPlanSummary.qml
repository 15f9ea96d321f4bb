import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets

// The frozen plan of a history record: its values, warnings, scan contexts, coverage snapshots and
// items in plan order. `detail` is the page presenter's detail map.
Rectangle {
    id: root
    property var detail

    radius: 18
    color: AppTheme.cardSurface
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.45 * 0.2)
    implicitHeight: column.implicitHeight + 48

    ColumnLayout {
        id: column
        x: 24
        y: 24
        width: root.width - 48
        spacing: 16

        Text {
            text: qsTr("冻结计划摘要")
            textFormat: Text.PlainText
            color: AppTheme.primaryText
            font.pixelSize: TextStyle.headline
            font.weight: Font.DemiBold
            Accessible.role: Accessible.Heading
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Repeater {
                model: root.detail.planValues
                delegate: HistoryValueRow {
                    required property var modelData
                    Layout.fillWidth: true
                    title: modelData.title
                    value: modelData.value
                    monospaced: modelData.monospaced
                }
            }
        }

        DisclosureGroup {
            objectName: "planWarnings"
            Layout.fillWidth: true
            visible: root.detail.warnings.length > 0
            title: root.detail.warningsTitle
            Repeater {
                model: root.detail.warnings
                delegate: SelectableText {
                    required property string modelData
                    Layout.fillWidth: true
                    text: modelData
                    color: AppTheme.primaryText
                    font.pixelSize: TextStyle.caption
                    font.family: TextStyle.monospaceFamily
                    // A selectable line is not read on its own: it reads as the words it shows.
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
        }

        DisclosureGroup {
            objectName: "planScanContexts"
            Layout.fillWidth: true
            visible: root.detail.contextLines.length > 0
            title: root.detail.contextsTitle
            contentSpacing: 8
            Repeater {
                model: root.detail.contextLines
                delegate: SelectableText {
                    required property string modelData
                    Layout.fillWidth: true
                    text: modelData
                    color: AppTheme.primaryText
                    font.pixelSize: TextStyle.caption
                    font.family: TextStyle.monospaceFamily
                    // A selectable line is not read on its own: it reads as the words it shows.
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
        }

        DisclosureGroup {
            objectName: "planCoverage"
            Layout.fillWidth: true
            visible: root.detail.coverageCards.length > 0
            title: qsTr("扫描覆盖快照")
            contentSpacing: 8
            Repeater {
                model: root.detail.coverageCards
                // One element each: cards of one heading are told apart by their path.
                delegate: Rectangle {
                    required property var modelData
                    Layout.fillWidth: true
                    radius: 11
                    color: AppTheme.recessedSurface
                    implicitHeight: card.implicitHeight + 16
                    Accessible.role: Accessible.StaticText
                    Accessible.name: modelData.heading
                    Accessible.description: AccessibleText.joined([modelData.path, modelData.counts])
                    AccessibleElement.combined: true
                    ColumnLayout {
                        id: card
                        x: 8
                        y: 8
                        width: parent.width - 16
                        spacing: 3
                        Text {
                            text: modelData.heading
                            textFormat: Text.PlainText
                            color: AppTheme.primaryText
                            font.pixelSize: TextStyle.caption
                            font.weight: Font.DemiBold
                        }
                        SelectableText {
                            objectName: "coveragePath"
                            Layout.fillWidth: true
                            text: modelData.path
                            color: AppTheme.primaryText
                            font.pixelSize: TextStyle.caption
                            font.family: TextStyle.monospaceFamily
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                        Text {
                            text: modelData.counts
                            textFormat: Text.PlainText
                            color: AppTheme.secondaryText
                            font.pixelSize: TextStyle.caption2
                        }
                    }
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 8
            Text {
                text: qsTr("计划项目")
                textFormat: Text.PlainText
                color: AppTheme.primaryText
                font.pixelSize: TextStyle.headline
                font.weight: Font.DemiBold
                Accessible.role: Accessible.Heading
            }
            Repeater {
                model: root.detail.items
                delegate: OperationHistoryPlanItemRow {
                    required property var modelData
                    Layout.fillWidth: true
                    item: modelData
                }
            }
        }
    }
}
