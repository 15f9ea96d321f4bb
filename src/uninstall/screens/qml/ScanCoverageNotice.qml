import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets
import Mirelune.Uninstall

// The collapsible notice above the application list when the application scan could not read some
// locations: one line per location as its producer worded it, and where the access hint lives. It
// offers no button. `issues` is a list of texts.
Rectangle {
    id: root
    property var issues: []

    radius: 11
    color: Qt.alpha(AppTheme.warning, 0.08)
    implicitWidth: group.implicitWidth + 32
    implicitHeight: group.implicitHeight + 32

    DisclosureGroup {
        id: group
        x: 16
        y: 16
        width: root.width - 32
        accessibleName: label.text
        contentSpacing: 4
        label: RowLayout {
            Layout.fillWidth: true
            spacing: 6
            SymbolImage {
                name: "lock.trianglebadge.exclamationmark"
                size: TextStyle.callout + 2
                color: AppTheme.warning
            }
            Text {
                id: label
                objectName: "scanCoverageNoticeTitle"
                Layout.fillWidth: true
                text: UninstallViewTexts.scanCoverageNoticeTitle(root.issues.length)
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: AppTheme.warning
                font.pixelSize: TextStyle.callout
                font.weight: Font.DemiBold
            }
        }

        Repeater {
            model: root.issues
            delegate: SelectableText {
                required property string modelData
                Layout.fillWidth: true
                text: modelData
                color: AppTheme.secondaryText
                font.family: TextStyle.monospaceFamily
                font.pixelSize: TextStyle.caption
            }
        }
        Text {
            Layout.fillWidth: true
            text: qsTr("如确实需要读取受保护位置，可在设置中查看完全磁盘访问权限说明。")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: AppTheme.secondaryText
            font.pixelSize: TextStyle.caption
        }
    }
}
