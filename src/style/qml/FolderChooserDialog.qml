import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Mirelune.Style

// The folder chooser and save panel of our own, for when no desktop portal answers: the title and the
// message above a list of the folder on display, whose folders are opened; a path field, up and home;
// cancel and accept. It ticks folders (several, across folders), or, with `savesFile`, names one file
// in the folder on display through a file-name field, where Return saves unless the file exists.
// Each showing (begin()) ends with exactly one of foldersChosen(), fileChosen() or cancelled():
// accepting gives the choice, and cancelling, Escape or closing gives cancelled() and changes nothing.
Popup {
    id: dialog
    property string title
    property string message
    property string acceptLabel
    property string acceptSymbol
    // What cancelling leaves as it is, for assistive technology.
    property string cancelDescription
    property alias savesFile: folders.savesFile
    property alias homePath: folders.homePath
    property alias startPath: folders.startPath
    property alias defaultSuffix: folders.defaultSuffix
    // The file name a save proposes as the panel opens.
    property string proposedFileName
    readonly property alias presenter: folders
    // Set once an answer is given, so that closing afterwards answers nothing more.
    property bool answered: false
    // The field shows each folder listed; what the user types stays until a listing replaces it.
    readonly property string listedPath: folders.currentPath
    onListedPathChanged: pathField.text = listedPath
    // The folders the list shows, taken from each listing once the focus is safe (see below).
    property var listedFolders: []
    signal foldersChosen(var urls)
    signal fileChosen(url fileUrl)
    signal cancelled()

    function begin() {
        answered = false
        fileNameField.text = proposedFileName
        folders.start()
        open()
    }
    function accept() {
        const chosen = savesFile ? folders.targetUrl() : folders.chosenUrls()
        if (savesFile ? folders.targetPath === "" : chosen.length === 0)
            return
        answered = true
        close()
        if (savesFile)
            fileChosen(chosen)
        else
            foldersChosen(chosen)
    }

    parent: T.Overlay.overlay
    PopupCentring { target: dialog }
    width: Math.min(parent ? parent.width - 48 : 560, 560)
    height: Math.min(parent ? parent.height - 48 : 560, 560)
    modal: true
    focus: true
    padding: 24
    closePolicy: Popup.CloseOnEscape
    onOpened: {
        if (!savesFile) {
            pathField.forceActiveFocus(presence.initialFocusReason)
            return
        }
        // The name is proposed for a change: all of it but its extension is selected.
        fileNameField.forceActiveFocus(presence.initialFocusReason)
        const dot = fileNameField.text.lastIndexOf(".")
        fileNameField.select(0, dot > 0 ? dot : fileNameField.length)
    }
    onClosed: {
        if (!answered) {
            answered = true
            cancelled()
        }
    }

    FolderChooserPresenter {
        id: folders
        acceptLabel: dialog.acceptLabel
    }
    Connections {
        target: folders
        // A folder opened from the list that holds no folder leaves the list with no row to focus: the
        // focus goes on to the field the user needs next before the rows go.
        function onListingChanged() {
            if (folders.folders.length === 0 && folderList.activeFocus)
                (dialog.savesFile ? fileNameField : pathField).forceActiveFocus(Qt.OtherFocusReason)
            dialog.listedFolders = folders.folders
        }
    }

    background: OverlaySurface {
        radius: 18
        border.color: Qt.rgba(1, 1, 1, 0.16)
    }
    OverlayPresence {
        id: presence
        popup: dialog
        name: dialog.title
        description: dialog.message
    }

    contentItem: ColumnLayout {
        spacing: 12
        // The title and the message are read as the dialog's name and description.
        Text {
            objectName: "folderChooserTitle"
            Layout.fillWidth: true
            text: dialog.title
            textFormat: Text.PlainText
            color: AppTheme.primaryText
            font.pixelSize: TextStyle.title3
            font.weight: Font.Bold
            wrapMode: Text.Wrap
            Accessible.ignored: true
        }
        Text {
            objectName: "folderChooserMessage"
            Layout.fillWidth: true
            text: dialog.message
            textFormat: Text.PlainText
            color: AppTheme.secondaryText
            font.pixelSize: TextStyle.callout
            wrapMode: Text.Wrap
            Accessible.ignored: true
        }
        RowLayout {
            Layout.fillWidth: true
            visible: dialog.savesFile
            spacing: 8
            Text {
                text: qsTr("文件名")
                textFormat: Text.PlainText
                color: AppTheme.secondaryText
                font.pixelSize: TextStyle.callout
                Accessible.ignored: true
            }
            FolderChooserField {
                id: fileNameField
                objectName: "folderChooserFileName"
                Layout.fillWidth: true
                Accessible.name: qsTr("文件名")
                onTextChanged: folders.fileName = text
                onAccepted: if (!folders.replacesFile) dialog.accept()
            }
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
            FolderChooserField {
                id: pathField
                objectName: "folderChooserPath"
                Layout.fillWidth: true
                placeholderText: qsTr("输入路径后按回车")
                Accessible.name: qsTr("路径")
                Accessible.description: qsTr("输入目录的完整路径后按回车列出它")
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
                model: dialog.listedFolders
                Accessible.role: Accessible.List
                Accessible.name: qsTr("%1 中的目录").arg(folders.currentPath)
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
                delegate: FolderChooserRow {
                    width: folderList.width
                    ticks: !dialog.savesFile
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
                readonly property bool warns: dialog.savesFile && (folders.fileNameProblem !== "" || folders.replacesFile)
                text: dialog.savesFile ? folders.saveSummary : folders.selectionSummary
                textFormat: Text.PlainText
                color: warns ? AppTheme.warning : AppTheme.secondaryText
                font.pixelSize: TextStyle.caption
                elide: dialog.savesFile ? Text.ElideMiddle : Text.ElideRight
            }
            SymbolButton {
                objectName: "folderChooserCancel"
                text: qsTr("取消")
                focusPolicy: Qt.StrongFocus
                Accessible.description: dialog.cancelDescription
                onClicked: dialog.close()
            }
            SymbolButton {
                objectName: "folderChooserAccept"
                text: dialog.acceptLabel
                symbol: dialog.acceptSymbol
                prominent: true
                enabled: dialog.savesFile ? folders.targetPath !== "" : folders.selectedPaths.length > 0
                focusPolicy: Qt.StrongFocus
                onClicked: dialog.accept()
            }
        }
    }
}
