import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets

// The risk of a cleanup location as a small capsule; `risk` is the risk's stored word ("安全清理",
// "建议确认" or "谨慎处理").
Rectangle {
    id: root
    property string risk
    readonly property var badge: CleanupWidgetTexts.riskBadge(risk)
    readonly property color tint: AppTheme[badge.tone]

    visible: badge.text !== ""
    radius: height / 2
    color: Qt.alpha(tint, 0.11)
    implicitWidth: row.implicitWidth + 16
    implicitHeight: row.implicitHeight + 8
    Accessible.role: Accessible.StaticText
    Accessible.name: badge.text
    AccessibleElement.combined: true

    RowLayout {
        id: row
        anchors.centerIn: parent
        spacing: 4
        SymbolImage {
            name: root.badge.symbol
            size: 11
            color: root.tint
        }
        Text {
            text: root.badge.text
            textFormat: Text.PlainText
            color: root.tint
            font.pixelSize: TextStyle.caption2
            font.weight: Font.DemiBold
        }
    }
}
