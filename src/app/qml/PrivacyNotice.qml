import QtQuick
import QtQuick.Layouts
import Mirelune.Style

// The sidebar's one-line promise that files are handled on this machine and nothing about them is
// uploaded; read as that one sentence.
RowLayout {
    id: root
    readonly property string sentence: qsTr("本机处理，不上传文件信息")

    spacing: 8
    Accessible.role: Accessible.StaticText
    Accessible.name: sentence

    SymbolImage {
        Layout.alignment: Qt.AlignTop
        Layout.leftMargin: 8
        Layout.topMargin: 8
        Layout.bottomMargin: 8
        name: "lock.shield"
        size: 13
        color: AppTheme.healthy
    }
    Text {
        objectName: "privacyNoticeText"
        Layout.fillWidth: true
        Layout.rightMargin: 8
        Layout.topMargin: 8
        Layout.bottomMargin: 8
        text: root.sentence
        textFormat: Text.PlainText
        color: AppTheme.secondaryText
        font.pixelSize: 11
        wrapMode: Text.Wrap
        Accessible.ignored: true
    }
}
