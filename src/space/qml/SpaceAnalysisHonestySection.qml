import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Space

// "能力与边界": what the analysis reads and promises not to do, and the limits of this scan.
InformationDisclosure {
    id: honesty
    required property SpaceAnalysisResultsPresenter presenter

    objectName: "honestySection"
    Layout.fillWidth: true
    title: qsTr("能力与边界")
    summary: qsTr("只读分析，不移动、不删除、不修改文件")
    symbol: "info.circle"
    tint: AppTheme.accent
    Accessible.role: Accessible.Grouping
    Accessible.name: qsTr("空间分析能力与边界")
    Accessible.description: qsTr("只读分析；不移动、不删除、不修改文件。") + presenter.exclusionNote + "，"
                            + qsTr("本轮只做只读分析，不提供任何文件处理动作")

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 4
        Text {
            Layout.fillWidth: true
            text: qsTr("空间分析只读取所选范围内的目录与文件元数据，用于展示目录树、容量条与大文件列表。本轮不移动、不删除、不修改任何文件，也不接入快速预览、文件管理器或废纸篓。硬链接按 (设备号, inode) 去重后为精确值；本应用不查询写时复制共享（reflink），故容量为上界；云端占位显示为当前占用。")
            textFormat: Text.PlainText
            color: AppTheme.secondaryText
            font.pixelSize: 13
            wrapMode: Text.Wrap
        }
        Text {
            objectName: "exclusionNote"
            Layout.fillWidth: true
            text: honesty.presenter.exclusionNote
            textFormat: Text.PlainText
            color: AppTheme.secondaryText
            font.pixelSize: 11
            wrapMode: Text.Wrap
        }
    }
}
