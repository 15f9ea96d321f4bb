import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets

// One retained scan issue: its kind's title and stable identifier, the "旧权限提示" tag when the
// issue also belongs to the short access-problem list, and its path and message.
ColumnLayout {
    id: root
    // {kindTitle, kindID, showsLegacyAccessTag, detailLine}
    property var issue: ({})

    Layout.fillWidth: true
    spacing: 4
    Layout.topMargin: 4
    Layout.bottomMargin: 4
    RowLayout {
        spacing: 8
        Text {
            text: root.issue.kindTitle ?? ""
            textFormat: Text.PlainText
            color: AppTheme.primaryText
            font.pixelSize: TextStyle.caption
            font.weight: Font.DemiBold
        }
        Text {
            text: root.issue.kindID ?? ""
            textFormat: Text.PlainText
            color: AppTheme.secondaryText
            font.family: TextStyle.monospaceFamily
            font.pixelSize: TextStyle.caption2
        }
        Text {
            objectName: "legacyAccessTag"
            visible: root.issue.showsLegacyAccessTag ?? false
            text: qsTr("旧权限提示")
            textFormat: Text.PlainText
            color: AppTheme.warning
            font.pixelSize: TextStyle.caption2
            font.weight: Font.DemiBold
        }
    }
    SelectableText {
        objectName: "issueDetailLine"
        Layout.fillWidth: true
        text: root.issue.detailLine ?? ""
        wrapMode: TextEdit.WrapAnywhere
        color: AppTheme.secondaryText
        font.pixelSize: TextStyle.caption
    }
}
