import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets
import Mirelune.Update

// The update area of the About page: the content and controls of the model's current phase, which
// fades in at every change. Only the phase's own elements exist, so each identifier appears
// exactly where the phase shows it.
Loader {
    id: area
    property UpdateFlowModel model
    property AboutPagePresenter presenter
    readonly property string phaseKind: presenter ? presenter.phaseKind : "idle"

    signal confirmationRequested()

    sourceComponent: {
        switch (phaseKind) {
        case "checking": return checking
        case "upToDate": return upToDate
        case "found": return found
        case "downloading": return downloading
        case "readyToInstall": return readyToInstall
        case "installing": return installing
        case "installed": return installed
        case "failed": return failed
        case "residueNotice": return residueNotice
        default: return null
        }
    }
    onLoaded: appear.restart()

    NumberAnimation {
        id: appear
        target: area.item
        property: "opacity"
        from: 0
        to: 1
        duration: AppTheme.motionDuration("hover")
        easing.type: AppTheme.motionEasing("hover")
    }

    component StatusText: Text {
        objectName: "about.updateStatus"
        Layout.alignment: Qt.AlignHCenter
        text: area.presenter.statusLine
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        color: AppTheme.primaryText
        font.pixelSize: TextStyle.body
    }
    component CaptionText: Text {
        Layout.alignment: Qt.AlignHCenter
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        color: AppTheme.secondaryText
        font.pixelSize: TextStyle.caption
    }
    component BusyRow: RowLayout {
        objectName: "about.updateStatus"
        property alias text: label.text
        Layout.alignment: Qt.AlignHCenter
        spacing: 8
        BusyIndicator {
            Layout.preferredWidth: 16
            Layout.preferredHeight: 16
            running: visible
        }
        Text {
            id: label
            textFormat: Text.PlainText
            color: AppTheme.primaryText
            font.pixelSize: TextStyle.body
        }
    }

    Component {
        id: checking
        BusyRow { text: area.presenter.statusLine }
    }
    Component {
        id: upToDate
        StatusText {}
    }
    Component {
        id: found
        ColumnLayout {
            spacing: 8
            StatusText { font.weight: Font.Medium }
            CaptionText {
                objectName: "about.updateNotes"
                Layout.maximumWidth: 360
                visible: text !== ""
                text: area.presenter.detailLine
            }
            RowLayout {
                Layout.alignment: Qt.AlignHCenter
                spacing: 12
                SymbolButton {
                    objectName: "about.updateInstall"
                    text: qsTr("下载并安装")
                    prominent: true
                    Accessible.description: qsTr("下载并校验更新；安装前会再次确认")
                    onClicked: area.model.downloadAndInstall()
                }
                SymbolButton {
                    objectName: "about.updateLater"
                    text: qsTr("暂不")
                    onClicked: area.model.resetToIdle()
                }
            }
        }
    }
    Component {
        id: downloading
        ColumnLayout {
            spacing: 6
            StatusText {}
            ProgressBar {
                objectName: "about.updateProgress"
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 240
                from: 0
                to: area.presenter.progressTotal
                value: area.presenter.progressValue
            }
            CaptionText {
                objectName: "about.updateBytes"
                text: area.presenter.detailLine
                font.family: TextStyle.monospaceFamily
            }
        }
    }
    Component {
        id: readyToInstall
        SymbolButton {
            objectName: "about.updateConfirmEntry"
            text: qsTr("继续安装…")
            prominent: true
            onClicked: area.confirmationRequested()
        }
    }
    Component {
        id: installing
        BusyRow { text: area.presenter.statusLine }
    }
    Component {
        id: installed
        ColumnLayout {
            spacing: 8
            StatusText {}
            RowLayout {
                Layout.alignment: Qt.AlignHCenter
                spacing: 12
                SymbolButton {
                    objectName: "about.updateRelaunch"
                    text: qsTr("重新打开")
                    prominent: true
                    enabled: !area.presenter.isRelaunching
                    onClicked: area.model.relaunch()
                }
                SymbolButton {
                    objectName: "about.updateRelaunchLater"
                    text: qsTr("稍后")
                    enabled: !area.presenter.isRelaunching
                    onClicked: area.model.resetToIdle()
                }
            }
            BusyRow {
                objectName: "about.relaunchProgress"
                visible: area.presenter.isRelaunching
                text: qsTr("正在重新打开…")
            }
            Text {
                objectName: "about.relaunchError"
                Layout.alignment: Qt.AlignHCenter
                Layout.maximumWidth: 380
                visible: area.presenter.relaunchFailed
                text: area.presenter.relaunchFailure
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                color: AppTheme.danger
                font.pixelSize: TextStyle.body
            }
        }
    }
    Component {
        id: failed
        ColumnLayout {
            spacing: 6
            StatusText {
                Layout.maximumWidth: 380
                color: AppTheme.danger
            }
            SymbolButton {
                objectName: "about.updateRetry"
                Layout.alignment: Qt.AlignHCenter
                text: qsTr("重试")
                onClicked: area.model.checkForUpdates()
            }
        }
    }
    Component {
        id: residueNotice
        ColumnLayout {
            spacing: 6
            StatusText { Layout.maximumWidth: 380 }
            CaptionText {
                objectName: "about.residueBackups"
                Layout.maximumWidth: 380
                text: area.presenter.detailLine
            }
        }
    }
}
