import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets
import Mirelune.Settings

// The settings page's card for the exact-match ignore list: its load state (loading; failed, with a
// reload; empty; rules grouped by kind), withdrawing one rule at once or all of them behind a
// confirmation, and the alert for every change that failed to save or was refused. Everything goes
// through the app-wide ignore list it is given; the card never touches the rule file and keeps no
// handle on the work it starts.
CardSurface {
    id: root
    property QtObject ignoreList
    property bool showsClearConfirmation: false

    objectName: "ignoreListSettingsSection"

    onShowsClearConfirmationChanged: if (showsClearConfirmation) clearConfirmation.open()

    IgnoreListSectionPresenter {
        id: presenter
        ignoreList: root.ignoreList
        onShowsSaveAlertChanged: root.followSaveAlert()
    }
    Component.onCompleted: followSaveAlert()

    function followSaveAlert() {
        if (presenter.showsSaveAlert)
            saveAlert.open()
        else
            saveAlert.close()
    }

    contentItem: ColumnLayout {
        spacing: 16

        RowLayout {
            Layout.fillWidth: true
            spacing: 16
            ColumnLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                spacing: 4
                Text {
                    objectName: "ignoreListTitle"
                    text: qsTr("忽略列表")
                    textFormat: Text.PlainText
                    color: AppTheme.primaryText
                    font.pixelSize: TextStyle.title3
                    font.weight: Font.Bold
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Text {
                    Layout.fillWidth: true
                    text: qsTr("规则仅做精确匹配；恢复默认设置不会清除此列表。")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: AppTheme.secondaryText
                    font.pixelSize: TextStyle.caption
                }
            }
            SettingsButton {
                objectName: "clearAllIgnoreRulesButton"
                Layout.alignment: Qt.AlignTop
                visible: presenter.hasRules
                text: qsTr("清空全部")
                symbol: "trash"
                tint: AppTheme.danger
                accessibleName: qsTr("清空全部忽略规则")
                accessibleHint: qsTr("需要再次确认；不会清理、卸载或移动任何文件")
                onClicked: root.showsClearConfirmation = true
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Qt.rgba(1, 1, 1, 0.12)
        }

        RowLayout {
            objectName: "ignoreListLoading"
            visible: presenter.loadState === "loading"
            spacing: 8
            Accessible.role: Accessible.StaticText
            Accessible.name: loadingText.text
            BusyIndicator {
                Layout.preferredWidth: 18
                Layout.preferredHeight: 18
                running: parent.visible
                Accessible.ignored: true
            }
            Text {
                id: loadingText
                objectName: "ignoreListLoadingText"
                text: presenter.loadingMessage
                textFormat: Text.PlainText
                color: AppTheme.secondaryText
                font.pixelSize: TextStyle.body
                Accessible.ignored: true
            }
        }

        ColumnLayout {
            objectName: "ignoreListFailed"
            Layout.fillWidth: true
            visible: presenter.loadState === "failed"
            spacing: 8
            RowLayout {
                spacing: 6
                SymbolImage {
                    name: "exclamationmark.triangle.fill"
                    size: 16
                    color: AppTheme.danger
                    Accessible.ignored: true
                }
                Text {
                    text: qsTr("忽略列表未能加载")
                    textFormat: Text.PlainText
                    color: AppTheme.danger
                    font.pixelSize: TextStyle.headline
                    font.weight: Font.DemiBold
                }
            }
            SelectableText {
                objectName: "ignoreListFailureMessage"
                Layout.fillWidth: true
                text: presenter.failureMessage
                color: AppTheme.secondaryText
                font.pixelSize: TextStyle.caption
                Accessible.name: text
            }
            Text {
                Layout.fillWidth: true
                text: qsTr("原文件没有被覆盖。修复或升级前，清理和卸载执行保持暂停。")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: AppTheme.warning
                font.pixelSize: TextStyle.caption
            }
            SettingsButton {
                objectName: "reloadIgnoreListButton"
                look: "prominent"
                text: qsTr("重新加载")
                symbol: "arrow.clockwise"
                accessibleName: qsTr("重新加载忽略列表")
                onClicked: root.ignoreList.startReload()
            }
        }

        ContentUnavailablePlaceholder {
            objectName: "ignoreListEmpty"
            Layout.fillWidth: true
            Layout.preferredHeight: 140
            Layout.minimumHeight: 120
            visible: presenter.loadState === "ready" && !presenter.hasRules
            title: qsTr("没有忽略规则")
            symbol: "eye.slash"
            description: qsTr("可在候选证据详情或应用详情中选择明确的忽略范围。")
        }

        Repeater {
            objectName: "ignoreRuleGroups"
            model: presenter.loadState === "ready" ? presenter.groups : []
            delegate: IgnoreRuleGroupView {
                required property var modelData
                objectName: "ignoreRuleGroup_" + modelData.group
                Layout.fillWidth: true
                group: modelData
                ignoreList: root.ignoreList
            }
        }
    }

    TrashConfirmationDialog {
        id: clearConfirmation
        objectName: "clearIgnoreListConfirmation"
        title: qsTr("确认清空全部忽略规则？")
        message: presenter.clearConfirmationMessage
        confirmText: qsTr("清空全部忽略规则")
        onConfirmed: root.ignoreList.startClearAll()
        onClosed: root.showsClearConfirmation = false
    }

    ReviewAlertDialog {
        id: saveAlert
        objectName: "ignoreListSaveAlert"
        // Never narrower than its text can wrap in, even while the page is still being laid out.
        width: Math.max(320, Math.min(420, root.width - 48))
        title: qsTr("忽略列表未能保存")
        message: presenter.saveAlertMessage
        onAcknowledged: if (root.ignoreList) root.ignoreList.clearPersistenceError()
    }
}
