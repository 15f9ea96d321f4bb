import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets

// Takes the place of the location cards when the scan found nothing at all.
LiquidGlassSurface {
    id: root
    padding: 24
    radius: 18
    tint: AppTheme.healthy
    interactive: false
    Accessible.role: Accessible.StaticText
    Accessible.name: qsTr("当前扫描范围很干净") + " " + qsTr("没有发现符合安全规则的候选文件。您可以稍后重新扫描，无需进行清理。")

    RowLayout {
        width: root.availableWidth
        spacing: 16
        SymbolImage {
            Layout.alignment: Qt.AlignTop
            name: "checkmark.seal.fill"
            size: TextStyle.title2 + 4
            color: AppTheme.healthy
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Text {
                Layout.fillWidth: true
                text: qsTr("当前扫描范围很干净")
                textFormat: Text.PlainText
                color: AppTheme.primaryText
                font.pixelSize: TextStyle.headline
                font.weight: Font.DemiBold
                Accessible.ignored: true
            }
            Text {
                Layout.fillWidth: true
                text: qsTr("没有发现符合安全规则的候选文件。您可以稍后重新扫描，无需进行清理。")
                textFormat: Text.PlainText
                color: AppTheme.secondaryText
                font.pixelSize: TextStyle.body
                wrapMode: Text.Wrap
                Accessible.ignored: true
            }
        }
    }
}
