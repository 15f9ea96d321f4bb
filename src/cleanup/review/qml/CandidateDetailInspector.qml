import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets

// The read-only evidence of the highlighted candidate: the file and its scan snapshot, why it is a
// candidate, the scope and how completely it was scanned, and the scan issues kept for that scope.
// It changes nothing and says so. `detail` is CandidateReviewModel.inspector.
ColumnLayout {
    id: root
    property var detail: ({})
    readonly property bool hasCoverage: detail.hasCoverage ?? false

    spacing: 16

    RowLayout {
        Layout.fillWidth: true
        spacing: 16
        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 4
            Text {
                objectName: "inspectorCategoryName"
                Layout.fillWidth: true
                text: root.detail.categoryName ?? ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: AppTheme.primaryText
                font.pixelSize: TextStyle.title3
                font.weight: Font.Bold
            }
            SelectableText {
                objectName: "inspectorCategoryIdentifier"
                Layout.fillWidth: true
                text: root.detail.categoryIdentifier ?? ""
                color: AppTheme.secondaryText
                font.family: TextStyle.monospaceFamily
                font.pixelSize: TextStyle.caption
            }
        }
        RowLayout {
            Layout.alignment: Qt.AlignTop
            spacing: 4
            SymbolImage {
                name: root.detail.selectionSymbol ?? "square"
                size: 14
                color: AppTheme[root.detail.selectionTone ?? "secondaryText"]
            }
            Text {
                objectName: "inspectorSelectionState"
                text: root.detail.selectionText ?? ""
                textFormat: Text.PlainText
                color: AppTheme[root.detail.selectionTone ?? "secondaryText"]
                font.pixelSize: TextStyle.caption
                font.weight: Font.DemiBold
            }
        }
    }

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: notice.implicitHeight + 32
        radius: 11
        color: Qt.alpha(AppTheme.warning, 0.09)
        RowLayout {
            id: notice
            anchors.fill: parent
            anchors.margins: 16
            spacing: 8
            SymbolImage {
                Layout.alignment: Qt.AlignTop
                name: "doc.text.magnifyingglass"
                size: 16
                color: AppTheme.warning
            }
            Text {
                Layout.fillWidth: true
                text: qsTr("扫描证据解释候选为何出现，不代表删除授权或安全保证。")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: AppTheme.warning
                font.pixelSize: TextStyle.callout
            }
        }
    }

    DetailSection {
        objectName: "fileSection"
        title: qsTr("文件与扫描快照")
        symbol: "doc"
        DetailPath { label: qsTr("完整路径"); value: root.detail.sourcePath ?? "" }
        DetailValue { label: qsTr("磁盘占用"); value: root.detail.allocatedBytesText ?? "" }
        DetailValue {
            objectName: "logicalSizeRow"
            visible: (root.detail.logicalBytesText ?? "") !== ""
            label: qsTr("逻辑大小")
            value: root.detail.logicalBytesText ?? ""
        }
        DetailValue {
            objectName: "modifiedAtRow"
            label: qsTr("扫描时修改时间")
            value: root.detail.modifiedAtText ?? ""
        }
    }

    DetailSection {
        title: qsTr("候选证据")
        symbol: "checklist"
        DetailPath { label: qsTr("固定规则码"); value: root.detail.ruleCode ?? "" }
        DetailParagraph { label: qsTr("判定依据"); value: root.detail.reasonText ?? "" }
        DetailValue { label: qsTr("影响级别"); value: root.detail.impactLevelTitle ?? "" }
        DetailParagraph { label: qsTr("可能影响"); value: root.detail.impactText ?? "" }
        DetailParagraph { label: qsTr("恢复方式"); value: root.detail.recoverabilityTitle ?? "" }
        DetailPath { label: qsTr("规则版本"); value: root.detail.ruleVersion ?? "" }
    }

    DetailSection {
        objectName: "coverageSection"
        title: qsTr("扫描范围与覆盖")
        symbol: "scope"
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            CoverageStatusBadge {
                objectName: "coverageBadge"
                text: root.detail.coverageStatusTitle ?? ""
                symbol: root.detail.coverageBadgeSymbol ?? "info.circle.fill"
                tone: root.detail.coverageBadgeTone ?? "secondaryText"
            }
            Text {
                objectName: "coverageExplanation"
                Layout.fillWidth: true
                text: root.detail.coverageExplanation ?? ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: AppTheme.secondaryText
                font.pixelSize: TextStyle.caption
            }
        }
        Text {
            objectName: "missingCoverageWarning"
            Layout.fillWidth: true
            visible: !root.hasCoverage
            text: qsTr("未找到与 evidenceOrigin.context.id 和 scopeID 同时匹配的覆盖记录。")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: AppTheme.warning
            font.pixelSize: TextStyle.caption
        }
        DetailPath { visible: root.hasCoverage; label: qsTr("范围标识"); value: root.detail.scopeID ?? "" }
        DetailPath { visible: root.hasCoverage; label: qsTr("根路径"); value: root.detail.rootPath ?? "" }
        DetailParagraph {
            visible: root.hasCoverage && (root.detail.policySummary ?? "") !== ""
            label: qsTr("本轮策略")
            value: root.detail.policySummary ?? ""
        }
    }

    DetailSection {
        objectName: "issueSection"
        title: qsTr("结构化问题")
        symbol: "exclamationmark.bubble"
        Text {
            objectName: "unknownIssuesWarning"
            Layout.fillWidth: true
            visible: !root.hasCoverage
            text: qsTr("覆盖记录未知，无法报告问题总数或样本；建议重新扫描。")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: AppTheme.warning
            font.pixelSize: TextStyle.caption
        }
        RowLayout {
            objectName: "issueMetrics"
            visible: root.hasCoverage
            spacing: 24
            Repeater {
                model: root.detail.issueMetrics ?? []
                IssueMetric {
                    required property var modelData
                    title: modelData.title
                    value: modelData.value
                }
            }
        }
        Repeater {
            objectName: "issueRows"
            model: root.hasCoverage ? (root.detail.issues ?? []) : []
            StructuredIssueRow {
                required property var modelData
                issue: modelData
            }
        }
        Text {
            objectName: "noRetainedIssues"
            Layout.fillWidth: true
            visible: root.hasCoverage && (root.detail.issues ?? []).length === 0
            text: qsTr("本范围没有保留的结构化问题样本。")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: AppTheme.secondaryText
            font.pixelSize: TextStyle.caption
        }
    }
}
