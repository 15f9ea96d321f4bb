import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Space

// What the results column shows before the first scan and after the result is cleared.
SpaceAnalysisRecessedBox {
    objectName: "resultEmptyState"
    Layout.fillWidth: true
    spacing: 8
    Accessible.role: Accessible.StaticText
    Accessible.name: qsTr("尚无分析结果")
    // Then the sentence it shows.
    Accessible.description: AccessibleText.joined([qsTr("尚未开始扫描"), qsTr("先在左侧任务栏选择范围，再点击开始扫描"),
                                                   shownSentence.text])

    SymbolImage {
        name: "square.stack.3d.up.slash"
        color: AppTheme.accent
        Layout.alignment: Qt.AlignTop
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 4
        Text {
            text: qsTr("尚无分析结果")
            textFormat: Text.PlainText
            color: AppTheme.primaryText
            font.pixelSize: 15
            font.weight: Font.DemiBold
            Accessible.ignored: true
        }
        Text {
            id: shownSentence
            Layout.fillWidth: true
            text: qsTr("选择范围后开始扫描，结果只保存在当前会话中；本轮不会移动、删除或修改任何文件。")
            textFormat: Text.PlainText
            color: AppTheme.secondaryText
            font.pixelSize: 13
            wrapMode: Text.Wrap
            Accessible.ignored: true
        }
    }
}
