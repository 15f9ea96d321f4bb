import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets

// Why the last folder was refused. The scope column makes a fresh block for every refusal the scope
// model publishes, so a repeated refusal is seen (and read) again.
Rectangle {
    id: root
    required property string message
    // The scope model's feedback revision this block was made for.
    required property real revision

    radius: 11
    color: Qt.alpha(AppTheme.warning, 0.12)
    border.width: 1
    border.color: Qt.alpha(AppTheme.warning, 0.45)
    implicitHeight: row.implicitHeight + 32

    Accessible.role: Accessible.StaticText
    Accessible.name: qsTr("范围校验失败：%1").arg(message)
    Accessible.description: qsTr("请按提示调整所选目录") + "，" + qsTr("未加入")

    RowLayout {
        id: row
        x: 16
        y: 16
        width: root.width - 32
        spacing: 8
        SymbolImage {
            Layout.alignment: Qt.AlignTop
            name: "exclamationmark.triangle.fill"
            color: AppTheme.warning
            size: 15
            Accessible.ignored: true
        }
        Text {
            objectName: "refusalMessage"
            Layout.fillWidth: true
            text: root.message
            textFormat: Text.PlainText
            color: AppTheme.primaryText
            font.pixelSize: TextStyle.callout
            font.weight: Font.Medium
            wrapMode: Text.Wrap
            Accessible.ignored: true
        }
    }
}
