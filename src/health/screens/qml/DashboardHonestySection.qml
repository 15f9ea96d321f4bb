import QtQuick
import QtQuick.Layouts
import Mirelune.Style

// What the dashboard's numbers can and cannot tell, behind a disclosure.
InformationDisclosure {
    objectName: "honestySection"
    title: qsTr("指标说明")
    summary: qsTr("了解评分能说明什么，以及它的边界")
    symbol: "info.circle"
    tint: AppTheme.accent

    Repeater {
        model: [
            { heading: true, text: qsTr("这些数字能说明什么") },
            { heading: false, text: qsTr("内存以系统内存压力为准，不看占用率；CPU 看持续状态，单次峰值不算异常；磁盘是存储压力，并只读引用空间分析的统计结果。运行时间与核心数不参与健康扣分。") },
            { heading: true, text: qsTr("这些数字不能说明什么") },
            { heading: false, text: qsTr("它们不能替代对具体应用的判断，也不能解释个别应用的卡顿感受。本页不会清理缓存、不删除文件、不发起任何网络请求；需要处理文件时，请前往“空间清理”的“可清理项目”或“空间分析”，那里始终是先统计、逐项确认，且只会把您选中的项目移入系统废纸篓。") }
        ]
        delegate: Text {
            required property var modelData
            Layout.fillWidth: true
            text: modelData.text
            textFormat: Text.PlainText
            color: modelData.heading ? AppTheme.primaryText : AppTheme.secondaryText
            font.pixelSize: modelData.heading ? 14 : 12
            font.weight: modelData.heading ? Font.DemiBold : Font.Normal
            wrapMode: Text.Wrap
            Accessible.role: modelData.heading ? Accessible.Heading : Accessible.StaticText
        }
    }
}
