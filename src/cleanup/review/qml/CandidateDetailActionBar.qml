import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets

// The strip above the inspector with the outside actions for the highlighted candidate: show it in
// the file manager, preview it, or ask to ignore it by one of two exact scopes. It decides nothing:
// each control reports its wish through a signal, only while a candidate is highlighted
// (`hasCandidate`), and the sheet acts on the highlighted candidate. Nothing is moved from here.
Item {
    id: root
    property bool hasCandidate

    signal revealRequested()
    signal previewRequested()
    signal ignoreCandidateRequested()
    signal ignorePathRequested()

    readonly property string missingCandidateHelp: qsTr("请先在左侧高亮一个候选")

    implicitHeight: bar.implicitHeight + 32

    RowLayout {
        id: bar
        anchors.fill: parent
        anchors.leftMargin: 24
        anchors.rightMargin: 24
        anchors.topMargin: 16
        anchors.bottomMargin: 16
        spacing: 8

        SymbolButton {
            id: reveal
            objectName: "revealButton"
            property string helpText: root.hasCandidate ? qsTr("复核扫描时身份后在文件管理器中定位") : root.missingCandidateHelp
            text: qsTr("在文件管理器中显示")
            symbol: "folder"
            enabled: root.hasCandidate
            Accessible.name: qsTr("在文件管理器中显示当前候选")
            Accessible.description: helpText
            onClicked: if (root.hasCandidate) root.revealRequested()
            HelpTip { text: reveal.helpText }
        }
        SymbolButton {
            id: preview
            objectName: "previewButton"
            property string helpText: root.hasCandidate ? qsTr("复核扫描时身份后使用快速预览") : root.missingCandidateHelp
            text: qsTr("快速预览")
            symbol: "eye"
            prominent: true
            enabled: root.hasCandidate
            Accessible.name: qsTr("快速预览当前候选")
            Accessible.description: helpText
            onClicked: if (root.hasCandidate) root.previewRequested()
            HelpTip { text: preview.helpText }
        }
        AbstractButton {
            id: ignoreMenuButton
            objectName: "ignoreMenuButton"
            property string helpText: qsTr("选择精确忽略范围；不会清理或移动文件")
            enabled: root.hasCandidate
            hoverEnabled: true
            opacity: enabled ? 1 : AppTheme.disabledOpacity
            implicitHeight: 36
            leftPadding: 10
            rightPadding: 10
            text: qsTr("忽略…")
            Accessible.role: Accessible.ButtonMenu
            Accessible.name: qsTr("选择当前候选的精确忽略范围")
            Accessible.description: helpText
            onClicked: ignoreMenu.open()
            HelpTip { text: ignoreMenuButton.helpText }
            FocusRing { radius: 12 }
            contentItem: RowLayout {
                spacing: 6
                SymbolImage {
                    name: "eye.slash"
                    size: 16
                    color: ignoreMenuButton.hovered ? AppTheme.primaryText : AppTheme.secondaryText
                }
                Text {
                    text: ignoreMenuButton.text
                    textFormat: Text.PlainText
                    color: ignoreMenuButton.hovered ? AppTheme.primaryText : AppTheme.secondaryText
                    font.pixelSize: TextStyle.body
                    font.weight: Font.DemiBold
                    Accessible.ignored: true
                }
            }
            background: Rectangle {
                radius: 9
                color: ignoreMenuButton.hovered ? Qt.rgba(1, 1, 1, 0.06) : "transparent"
            }

            Menu {
                id: ignoreMenu
                objectName: "ignoreMenu"
                y: ignoreMenuButton.height + 4
                padding: 4
                background: OverlaySurface {
                    implicitWidth: 200
                    radius: 10
                }
                OverlayPresence {
                    popup: ignoreMenu
                    role: Accessible.PopupMenu
                    name: ignoreMenuButton.Accessible.name
                }
                IgnoreScopeMenuItem {
                    objectName: "ignoreCandidateItem"
                    text: qsTr("仅忽略这个候选")
                    onTriggered: if (root.hasCandidate) root.ignoreCandidateRequested()
                }
                IgnoreScopeMenuItem {
                    objectName: "ignorePathItem"
                    text: qsTr("忽略这个精确路径")
                    onTriggered: if (root.hasCandidate) root.ignorePathRequested()
                }
            }
        }
        Item { Layout.fillWidth: true }
    }
}
