import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets

// "依据与限制" of the footprint panel, collapsed when first shown: the declared scan scope, every
// de-duplication and every coverage gap (each line selectable), and how sizes are counted.
DisclosureGroup {
    id: root
    property var dedupLines: []
    property var gapLines: []

    title: qsTr("依据与限制")
    contentSpacing: 8

    Text {
        Layout.fillWidth: true
        text: qsTr("本版本声明的扫描范围：本轮应用发现范围、九条精确 Bundle Identifier 残留路径、只读关联六类位置（关联分析开启时）。完整检查仅指上述范围的核对完整，不代表整台电脑上绝无其他文件。")
        textFormat: Text.PlainText
        color: AppTheme.secondaryText
        font.pixelSize: TextStyle.caption
        wrapMode: Text.Wrap
    }

    ScopeLineList {
        objectName: "footprintDedupLines"
        heading: qsTr("去重排除明细：")
        lines: root.dedupLines
    }

    ScopeLineList {
        objectName: "footprintGapLines"
        heading: qsTr("未能完整核对的范围样本：")
        lines: root.gapLines
    }

    Text {
        Layout.fillWidth: true
        text: qsTr("各项目容量沿既有分配大小口径；跨目录逐文件硬链接不在本版去重能力内，未检出时不作额外扣减。只读关联项目只显示数量与证据，不显示容量。")
        textFormat: Text.PlainText
        color: AppTheme.secondaryText
        font.pixelSize: TextStyle.caption
        wrapMode: Text.Wrap
    }

    component ScopeLineList: ColumnLayout {
        id: list
        property string heading
        property var lines: []
        Layout.fillWidth: true
        visible: lines.length > 0
        spacing: 2
        Text {
            Layout.fillWidth: true
            text: list.heading
            textFormat: Text.PlainText
            color: AppTheme.secondaryText
            font.pixelSize: TextStyle.caption
            font.weight: Font.DemiBold
        }
        Repeater {
            model: list.lines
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
