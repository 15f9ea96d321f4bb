import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets

// Shown instead of the records when the history could not be read: never an empty history. One
// container whose heading, texts and buttons are each read on their own.
Item {
    id: root
    property string message
    signal loadRequested()
    signal clearRequested()

    Accessible.role: Accessible.Grouping

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 64, 560)
        spacing: 24

        SymbolImage {
            Layout.alignment: Qt.AlignHCenter
            name: "exclamationmark.triangle.fill"
            size: 38
            color: AppTheme.danger
        }
        Text {
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("操作记录加载失败")
            textFormat: Text.PlainText
            color: AppTheme.primaryText
            font.pixelSize: TextStyle.title2
            font.weight: Font.Bold
            Accessible.role: Accessible.Heading
        }
        SelectableText {
            objectName: "loadFailureMessage"
            Layout.fillWidth: true
            text: root.message
            horizontalAlignment: Text.AlignHCenter
            color: AppTheme.secondaryText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Text {
            Layout.fillWidth: true
            text: qsTr("为避免把损坏或不兼容的数据伪装成空记录，本页不会显示“暂无记录”。")
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            color: AppTheme.secondaryText
            font.pixelSize: TextStyle.callout
            wrapMode: Text.Wrap
        }
        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: 12
            SymbolButton {
                objectName: "reloadButton"
                text: qsTr("重新读取")
                symbol: "arrow.clockwise"
                prominent: true
                onClicked: root.loadRequested()
            }
            SymbolButton {
                objectName: "failureClearButton"
                text: qsTr("清空本机记录…")
                symbol: "trash.slash"
                onClicked: root.clearRequested()
            }
        }
    }
}
