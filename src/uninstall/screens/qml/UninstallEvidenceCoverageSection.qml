import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets
import Mirelune.Uninstall

// The evidence sheet's "扫描覆盖" section: the status headline and explanation, then either the
// warning that no record stands in for a missing one, or the record's rows, counts and samples.
EvidenceSection {
    id: root
    property var detail: ({})

    title: qsTr("扫描覆盖")
    symbol: "scope"

    RowLayout {
        spacing: 6
        SymbolImage {
            objectName: "evidenceCoverageSymbol"
            name: root.detail.coverageSymbol ?? ""
            size: TextStyle.headline + 2
            color: AppTheme[root.detail.coverageTone ?? "accent"]
        }
        Text {
            objectName: "evidenceCoverageTitle"
            text: root.detail.coverageTitle ?? ""
            textFormat: Text.PlainText
            color: AppTheme[root.detail.coverageTone ?? "accent"]
            font.pixelSize: TextStyle.headline
            font.weight: Font.DemiBold
        }
    }
    Text {
        Layout.fillWidth: true
        text: root.detail.coverageExplanation ?? ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: AppTheme.secondaryText
        font.pixelSize: TextStyle.callout
    }
    RowLayout {
        objectName: "evidenceNoRecordWarning"
        visible: !(root.detail.hasCoverage ?? false)
        spacing: 6
        SymbolImage {
            name: "exclamationmark.shield"
            size: TextStyle.caption + 2
            color: AppTheme.warning
        }
        Text {
            Layout.fillWidth: true
            text: qsTr("未借用同类项目、父应用或其他扫描轮次的覆盖状态。")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: AppTheme.warning
            font.pixelSize: TextStyle.caption
        }
    }
    Repeater {
        model: root.detail.coverageRows ?? []
        delegate: EvidenceValueRow {
            required property var modelData
            title: modelData.title; value: modelData.value; monospaced: modelData.monospaced
        }
    }
    RowLayout {
        objectName: "evidenceMetrics"
        visible: root.detail.hasCoverage ?? false
        Layout.fillWidth: true
        spacing: 8
        Repeater {
            model: root.detail.metrics ?? []
            delegate: EvidenceMetric {
                required property var modelData
                title: modelData.title; value: modelData.value
            }
        }
    }
    Text {
        objectName: "evidenceNoSamples"
        Layout.fillWidth: true
        visible: (root.detail.hasCoverage ?? false) && (root.detail.issues ?? []).length === 0
        text: qsTr("本条覆盖记录没有保留结构化问题样本。")
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: AppTheme.secondaryText
        font.pixelSize: TextStyle.caption
    }
    ColumnLayout {
        objectName: "evidenceSamples"
        visible: (root.detail.issues ?? []).length > 0
        Layout.fillWidth: true
        spacing: 8
        Text {
            text: qsTr("结构化问题样本")
            textFormat: Text.PlainText
            color: AppTheme.primaryText
            font.pixelSize: TextStyle.callout
            font.weight: Font.DemiBold
        }
        Repeater {
            model: root.detail.issues ?? []
            delegate: EvidenceIssueRow {
                required property var modelData
                issue: modelData
            }
        }
    }
}
