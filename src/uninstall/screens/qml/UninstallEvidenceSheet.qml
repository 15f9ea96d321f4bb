import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets
import Mirelune.Uninstall

// The read-only evidence of one uninstaller item: identity, rule, impact and recovery, and the
// coverage of its scope. Viewing it selects, ignores or moves nothing. The owner shows the sheet
// while it holds a detail and hides it in `closeAction` ("关闭" and Escape); for a leftover the two
// ignore buttons hand the leftover back to the owner, which asks for confirmation.
// `detail` is UninstallEvidenceSheetText::of().
Popup {
    id: root
    property var detail: ({})
    property var closeAction: function() {}
    property var ignoreCandidateAction: function(residue) {}
    property var ignorePathAction: function(residue) {}
    readonly property bool isLeftover: detail.residue !== undefined

    modal: true
    focus: true
    closePolicy: Popup.NoAutoClose
    anchors.centerIn: T.Overlay.overlay
    width: Math.min(760, T.Overlay.overlay ? T.Overlay.overlay.width : 760)
    height: Math.min(720, T.Overlay.overlay ? T.Overlay.overlay.height : 720)
    padding: 0

    T.Overlay.modal: Rectangle {
        color: Qt.rgba(0.01, 0.015, 0.05, AppTheme.reduceTransparency ? 0.85 : 0.6)
    }
    background: Rectangle {
        radius: 14
        color: AppTheme.obsidian
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.14)
    }
    OverlayPresence {
        popup: root
        name: qsTr("扫描证据")
        description: root.detail.subtitle ?? ""
    }
    contentItem: ColumnLayout {
        spacing: 0
        // Escape closes through the owner, from wherever the focus is inside the sheet.
        focus: true
        Keys.onEscapePressed: event => { event.accepted = true; root.closeAction() }

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 24
            spacing: 16
            SymbolImage {
                objectName: "evidenceHeaderSymbol"
                name: root.detail.headerSymbol ?? ""
                size: TextStyle.title2
                color: AppTheme[root.detail.headerTone ?? "warning"]
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    text: qsTr("扫描证据")
                    textFormat: Text.PlainText
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                    color: AppTheme.primaryText
                    font.pixelSize: TextStyle.title2
                    font.weight: Font.Bold
                }
                Text {
                    Layout.fillWidth: true
                    text: root.detail.subtitle ?? ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: AppTheme.secondaryText
                    font.pixelSize: TextStyle.callout
                }
            }
            SymbolButton {
                objectName: "evidenceCloseButton"
                text: qsTr("关闭")
                symbol: "xmark"
                Accessible.name: qsTr("关闭证据详情")
                onClicked: root.closeAction()
                HelpTip { text: qsTr("关闭证据详情") }
            }
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Qt.rgba(1, 1, 1, 0.1)
        }
        Flickable {
            id: scroller
            objectName: "evidenceScroller"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentHeight: blocks.implicitHeight + 48
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn }

            ColumnLayout {
                id: blocks
                x: 24
                y: 24
                width: scroller.width - 48
                spacing: 24

                RowLayout {
                    objectName: "evidenceIgnoreActions"
                    visible: root.isLeftover
                    spacing: 8
                    SymbolButton {
                        objectName: "ignoreCandidateButton"
                        prominent: true
                        text: qsTr("仅忽略这个残留候选")
                        symbol: "eye.slash"
                        Accessible.name: qsTr("仅忽略这个残留候选")
                        Accessible.description: qsTr("同时精确匹配 Bundle Identifier、残留类别和完整路径")
                        onClicked: root.ignoreCandidateAction(root.detail.residue)
                    }
                    SymbolButton {
                        objectName: "ignorePathButton"
                        text: qsTr("忽略这个精确路径")
                        symbol: "folder.badge.minus"
                        Accessible.name: qsTr("忽略这个残留的精确路径")
                        Accessible.description: qsTr("只匹配统一格式后的完整路径字符串")
                        onClicked: root.ignorePathAction(root.detail.residue)
                    }
                }

                EvidenceSection {
                    Layout.fillWidth: true
                    title: qsTr("项目身份")
                    symbol: "tag"
                    Repeater {
                        model: root.detail.identityRows ?? []
                        delegate: EvidenceValueRow {
                            required property var modelData
                            title: modelData.title; value: modelData.value; monospaced: modelData.monospaced
                        }
                    }
                }
                EvidenceSection {
                    Layout.fillWidth: true
                    title: qsTr("规则依据")
                    symbol: "checklist"
                    Repeater {
                        model: root.detail.ruleRows ?? []
                        delegate: EvidenceValueRow {
                            required property var modelData
                            title: modelData.title; value: modelData.value; monospaced: modelData.monospaced
                        }
                    }
                }
                EvidenceSection {
                    objectName: "evidenceImpactSection"
                    Layout.fillWidth: true
                    title: qsTr("影响与恢复")
                    symbol: "arrow.uturn.backward.circle"
                    Repeater {
                        model: root.detail.sizeRows ?? []
                        delegate: EvidenceValueRow {
                            required property var modelData
                            title: modelData.title; value: modelData.value
                        }
                    }
                    Text {
                        objectName: "evidenceSizeNote"
                        Layout.fillWidth: true
                        visible: root.detail.showsSizeNote ?? false
                        text: qsTr("磁盘占用与逻辑大小不同；两者均来自本轮扫描快照。")
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: AppTheme.secondaryText
                        font.pixelSize: TextStyle.caption
                    }
                    Repeater {
                        model: root.detail.impactRows ?? []
                        delegate: EvidenceValueRow {
                            required property var modelData
                            title: modelData.title; value: modelData.value
                        }
                    }
                }
                UninstallEvidenceCoverageSection {
                    Layout.fillWidth: true
                    detail: root.detail
                }
                SafetyBanner {
                    Layout.fillWidth: true
                    title: qsTr("处理边界")
                    message: root.detail.boundary ?? ""
                    symbol: root.detail.boundarySymbol ?? "hand.raised.fill"
                }
                Text {
                    Layout.fillWidth: true
                    text: qsTr("扫描证据用于说明本轮固定规则及覆盖情况，不构成删除授权或安全保证。")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: AppTheme.secondaryText
                    font.pixelSize: TextStyle.caption
                    Accessible.name: qsTr("扫描证据不构成删除授权或安全保证")
                    Accessible.description: text
                }
            }
        }
    }
}
