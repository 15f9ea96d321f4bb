import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Mirelune.Style
import Mirelune.Cleanup.Widgets
import Mirelune.Space

// The folder chooser of our own, for when no desktop portal answers: the message above a list of the
// folder on display, whose folders are ticked (several, across folders) and opened; a path field,
// up and home; cancel and accept. Accepting hands the ticked folders to `chooser`'s answerChosen();
// cancelling, Escape or closing hands answerCancelled() and changes nothing.
Popup {
    id: dialog
    required property QtObject chooser
    property string homePath
    readonly property alias presenter: folders
    // Set once an answer is given, so that closing afterwards answers nothing more.
    property bool answered: false
    // The field shows each folder listed; what the user types stays until a listing replaces it.
    readonly property string listedPath: folders.currentPath
    onListedPathChanged: pathField.text = listedPath

    function begin() {
        answered = false
        folders.start()
        open()
    }
    function accept() {
        if (folders.selectedPaths.length === 0)
            return
        answered = true
        const urls = folders.chosenUrls()
        close()
        chooser.answerChosen(urls)
    }

    objectName: "scopeFolderChooser"
    parent: T.Overlay.overlay
    PopupCentring { target: dialog }
    width: Math.min(parent ? parent.width - 48 : 560, 560)
    height: Math.min(parent ? parent.height - 48 : 560, 560)
    modal: true
    focus: true
    padding: 24
    closePolicy: Popup.CloseOnEscape
    onOpened: pathField.forceActiveFocus(presence.initialFocusReason)
    onClosed: {
        if (!answered) {
            answered = true
            chooser.answerCancelled()
        }
    }

    SpaceFolderChooserPresenter {
        id: folders
        homePath: dialog.homePath
    }

    background: OverlaySurface {
        radius: 18
        border.color: Qt.rgba(1, 1, 1, 0.16)
    }
    OverlayPresence {
        id: presence
        popup: dialog
        name: dialog.chooser.title
        description: dialog.chooser.message
    }

    contentItem: ColumnLayout {
        spacing: 12
        Text {
            objectName: "folderChooserTitle"
            Layout.fillWidth: true
            text: dialog.chooser.title
            textFormat: Text.PlainText
            color: AppTheme.primaryText
            font.pixelSize: TextStyle.title3
            font.weight: Font.Bold
            wrapMode: Text.Wrap
        }
        Text {
            objectName: "folderChooserMessage"
            Layout.fillWidth: true
            text: dialog.chooser.message
            textFormat: Text.PlainText
            color: AppTheme.secondaryText
            font.pixelSize: TextStyle.callout
            wrapMode: Text.Wrap
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            SymbolButton {
                objectName: "folderChooserUp"
                implicitHeight: 32
                leftPadding: 10
                rightPadding: 10
                symbol: "arrow.up"
                text: qsTr("上一级")
                enabled: folders.canGoUp
                focusPolicy: Qt.StrongFocus
                Accessible.description: qsTr("列出上一级目录")
                onClicked: folders.goUp()
            }
            SymbolButton {
                objectName: "folderChooserHome"
                implicitHeight: 32
                leftPadding: 10
                rightPadding: 10
                symbol: "house"
                text: qsTr("个人文件夹")
                focusPolicy: Qt.StrongFocus
                Accessible.description: qsTr("列出个人文件夹")
                onClicked: folders.goHome()
            }
            TextField {
                id: pathField
                objectName: "folderChooserPath"
                Layout.fillWidth: true
                implicitHeight: 32
                color: AppTheme.primaryText
                placeholderText: qsTr("输入路径后按回车")
                placeholderTextColor: AppTheme.tertiaryText
                selectionColor: Qt.alpha(AppTheme.accent, 0.4)
                selectedTextColor: AppTheme.primaryText
                font.pixelSize: TextStyle.callout
                selectByMouse: true
                Accessible.name: qsTr("路径")
                Accessible.description: qsTr("输入目录的完整路径后按回车列出它")
                background: Rectangle {
                    radius: 8
                    color: AppTheme.recessedSurface
                    border.width: 1
                    border.color: pathField.activeFocus ? AppTheme.accent : Qt.rgba(1, 1, 1, 0.12)
                }
                onAccepted: folders.open(text)
            }
        }
        Text {
            objectName: "folderChooserProblem"
            Layout.fillWidth: true
            visible: folders.listingProblem !== ""
            text: folders.listingProblem
            textFormat: Text.PlainText
            color: AppTheme.warning
            font.pixelSize: TextStyle.caption
            wrapMode: Text.Wrap
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            radius: 10
            color: AppTheme.recessedSurface
            clip: true
            KeyboardListView {
                id: folderList
                objectName: "folderChooserList"
                anchors.fill: parent
                anchors.margins: 4
                clip: true
                model: folders.folders
                Accessible.role: Accessible.List
                Accessible.name: qsTr("%1 中的目录").arg(folders.currentPath)
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
                delegate: SpaceFolderChooserRow {
                    width: folderList.width
                    selectedPaths: folders.selectedPaths
                    onTickRequested: folders.toggle(modelData.path)
                    onOpenRequested: folders.open(modelData.path)
                }
                Text {
                    parent: folderList
                    anchors.centerIn: parent
                    visible: folderList.count === 0 && folders.currentPath !== ""
                    text: qsTr("此目录中没有子目录")
                    textFormat: Text.PlainText
                    color: AppTheme.tertiaryText
                    font.pixelSize: TextStyle.callout
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            Text {
                objectName: "folderChooserSelection"
                Layout.fillWidth: true
                text: folders.selectionSummary
                textFormat: Text.PlainText
                color: AppTheme.secondaryText
                font.pixelSize: TextStyle.caption
                elide: Text.ElideRight
            }
            SymbolButton {
                objectName: "folderChooserCancel"
                text: qsTr("取消")
                focusPolicy: Qt.StrongFocus
                Accessible.description: qsTr("关闭选择器，不改变范围")
                onClicked: dialog.close()
            }
            SymbolButton {
                objectName: "folderChooserAccept"
                text: dialog.chooser.acceptLabel
                symbol: "folder.badge.plus"
                prominent: true
                enabled: folders.selectedPaths.length > 0
                focusPolicy: Qt.StrongFocus
                Accessible.description: folders.selectionSummary
                onClicked: dialog.accept()
            }
        }
    }
}
