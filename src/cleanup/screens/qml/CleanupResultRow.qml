import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets
import Mirelune.Cleanup.Review

// The card of one scanned location: the tick box for the whole location, its risk, name, description
// and folder, how completely it was scanned when that was less than complete, its size and counters,
// "逐项复核", and a detail with the largest files and what could not be read. `row` is a
// CleanupResultRowText value; the row keeps only whether its detail is open.
LiquidGlassSurface {
    id: root
    property var row: ({})
    property bool isExpanded: false
    readonly property var badge: CleanupWidgetTexts.riskBadge(row.risk ?? "")
    readonly property color riskColor: AppTheme[badge.tone] ?? AppTheme.secondaryText
    signal selectionAction(bool selected)
    signal reviewAction()

    padding: 24
    radius: 18
    tint: riskColor
    interactive: true
    Accessible.role: Accessible.Grouping
    Accessible.name: row.name ?? ""

    ColumnLayout {
        width: root.availableWidth
        spacing: 16

        RowLayout {
            Layout.fillWidth: true
            spacing: 16

            TickBox {
                id: tickBox
                objectName: "resultTickBox"
                Layout.alignment: Qt.AlignTop
                enabled: root.row.canTick ?? false
                symbolSize: TextStyle.title3 + 4
                tristate: true
                checkState: root.row.tickState === "all" ? Qt.Checked
                          : root.row.tickState === "none" || root.row.tickState === undefined ? Qt.Unchecked
                          : Qt.PartiallyChecked
                Accessible.name: root.row.tickAccessibleLabel ?? ""
                onClicked: root.selectionAction(root.row.tickRequest)
            }

            SymbolImage {
                Layout.alignment: Qt.AlignTop
                name: root.badge.symbol
                size: TextStyle.title3 + 4
                color: root.riskColor
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                spacing: 4
                RowLayout {
                    spacing: 8
                    Text {
                        objectName: "resultName"
                        text: root.row.name ?? ""
                        textFormat: Text.PlainText
                        color: AppTheme.primaryText
                        font.pixelSize: TextStyle.headline
                        font.weight: Font.DemiBold
                    }
                    RiskBadge { risk: root.row.risk ?? "" }
                    CoverageStatusBadge {
                        objectName: "resultCoverage"
                        visible: text !== ""
                        text: root.row.coverageTitle ?? ""
                        explanation: root.row.coverageExplanation ?? ""
                        symbol: root.row.coverageSymbol ?? "info.circle.fill"
                        tone: root.row.coverageTone || "secondaryText"
                    }
                }
                Text {
                    Layout.fillWidth: true
                    text: root.row.description ?? ""
                    textFormat: Text.PlainText
                    color: AppTheme.secondaryText
                    font.pixelSize: TextStyle.callout
                    wrapMode: Text.Wrap
                }
                SelectableText {
                    Layout.fillWidth: true
                    text: root.row.sourcePath ?? ""
                    maximumLineCount: 2
                    color: AppTheme.tertiaryText
                    font.family: TextStyle.monospaceFamily
                    font.pixelSize: TextStyle.caption
                }
            }

            Item { Layout.minimumWidth: 16; Layout.fillWidth: true }

            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                spacing: 4
                Text {
                    objectName: "resultSize"
                    Layout.alignment: Qt.AlignRight
                    text: root.row.sizeText ?? ""
                    textFormat: Text.PlainText
                    color: AppTheme.primaryText
                    font.pixelSize: TextStyle.headline
                    font.weight: Font.DemiBold
                }
                Text {
                    objectName: "resultCounter"
                    Layout.alignment: Qt.AlignRight
                    text: root.row.counterText ?? ""
                    textFormat: Text.PlainText
                    color: AppTheme.secondaryText
                    font.pixelSize: TextStyle.caption
                }
                Text {
                    objectName: "resultIgnored"
                    Layout.alignment: Qt.AlignRight
                    visible: text !== ""
                    text: root.row.ignoredText ?? ""
                    textFormat: Text.PlainText
                    color: AppTheme.accent
                    font.pixelSize: TextStyle.caption2
                }
                SymbolButton {
                    objectName: "resultReview"
                    Layout.alignment: Qt.AlignRight
                    text: qsTr("逐项复核")
                    symbol: "list.bullet.rectangle"
                    enabled: root.row.canReview ?? false
                    Accessible.name: AccessibleText.targeted(text, root.row.name ?? "")
                    onClicked: root.reviewAction()
                }
            }
        }

        ColumnLayout {
            objectName: "resultDisclosure"
            Layout.fillWidth: true
            visible: root.row.hasDetail ?? false
            spacing: 8

            DisclosureToggle {
                id: disclosureButton
            revealTarget: root
                objectName: "resultDisclosureToggle"
                text: root.isExpanded ? qsTr("收起详情") : qsTr("查看详情")
                accessibleName: AccessibleText.targeted(text, root.row.name ?? "")
                expanded: root.isExpanded
                onClicked: root.isExpanded = expanded
                font.pixelSize: TextStyle.caption
                font.weight: Font.Medium
            }

            ColumnLayout {
                objectName: "resultDetail"
                Layout.fillWidth: true
                visible: root.isExpanded
                spacing: 8

                Text {
                    visible: (root.row.largestFiles ?? []).length > 0
                    text: qsTr("占用最大的文件")
                    textFormat: Text.PlainText
                    color: AppTheme.secondaryText
                    font.pixelSize: TextStyle.caption
                    font.weight: Font.DemiBold
                }
                Repeater {
                    objectName: "largestFiles"
                    model: root.row.largestFiles ?? []
                    delegate: FileCandidateRow {
                        required property var modelData
                        Layout.fillWidth: true
                        file: modelData
                    }
                }
                Rectangle {
                    visible: (root.row.accessIssues ?? []).length > 0
                    Layout.fillWidth: true
                    implicitHeight: 1
                    color: Qt.rgba(1, 1, 1, 0.12)
                }
                Text {
                    visible: (root.row.accessIssues ?? []).length > 0
                    text: qsTr("未能读取")
                    textFormat: Text.PlainText
                    color: AppTheme.warning
                    font.pixelSize: TextStyle.caption
                    font.weight: Font.DemiBold
                }
                Repeater {
                    model: root.row.accessIssues ?? []
                    delegate: SelectableText {
                        required property string modelData
                        Layout.fillWidth: true
                        text: modelData
                        color: AppTheme.secondaryText
                        font.family: TextStyle.monospaceFamily
                        font.pixelSize: TextStyle.caption
                    }
                }
            }
        }
    }
}
