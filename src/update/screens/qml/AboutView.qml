import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets
import Mirelune.Update

// The About page: the application's icon, name, version, channel and copyright, the licence and
// change-log sheets, and the update area that follows the update flow model. The page only reads
// the model's published state and calls its actions; it stores nothing and writes no file.
//
// What the window passes:
//   model        the page's own UpdateFlowModel, made for this page and discarded with it.
//   iconSource   the application's icon.
Item {
    id: view
    property UpdateFlowModel model
    property url iconSource
    property bool showsLicense: false
    property bool showsChangelog: false
    property bool showsInstallConfirm: false
    readonly property AboutPagePresenter presenter: pagePresenter
    // While the confirmation is open, Escape answers it and must not close the window.
    readonly property bool answersEscape: showsInstallConfirm

    implicitWidth: Math.max(440, column.implicitWidth) + 2 * 28
    implicitHeight: column.implicitHeight + 2 * 28

    AboutPagePresenter {
        id: pagePresenter
        model: view.model
    }

    ColumnLayout {
        id: column
        anchors.top: parent.top
        anchors.topMargin: 28
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 12

        Image {
            objectName: "about.icon"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 96
            Layout.preferredHeight: 96
            source: view.iconSource
            sourceSize: Qt.size(96, 96)
            fillMode: Image.PreserveAspectFit
            Accessible.role: Accessible.Graphic
            Accessible.name: qsTr("Mire Lune 图标")
        }
        Text {
            Layout.alignment: Qt.AlignHCenter
            text: "Mire Lune"
            textFormat: Text.PlainText
            color: AppTheme.primaryText
            font.pixelSize: TextStyle.title2
            font.weight: Font.DemiBold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            objectName: "about.version"
            Layout.alignment: Qt.AlignHCenter
            text: pagePresenter.versionLine
            textFormat: Text.PlainText
            color: AppTheme.primaryText
            font.pixelSize: TextStyle.body
        }
        Loader {
            Layout.alignment: Qt.AlignHCenter
            active: pagePresenter.channelLine !== ""
            visible: active
            sourceComponent: Text {
                objectName: "about.channel"
                text: pagePresenter.channelLine
                textFormat: Text.PlainText
                color: AppTheme.primaryText
                font.pixelSize: TextStyle.body
            }
        }
        Text {
            objectName: "about.copyright"
            Layout.alignment: Qt.AlignHCenter
            text: pagePresenter.copyright
            textFormat: Text.PlainText
            color: AppTheme.secondaryText
            font.pixelSize: TextStyle.caption
        }
        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 4
            spacing: 12
            SymbolButton {
                objectName: "about.license"
                text: qsTr("许可证")
                onClicked: view.showsLicense = true
            }
            SymbolButton {
                objectName: "about.changelog"
                text: qsTr("更新日志")
                onClicked: view.showsChangelog = true
            }
            SymbolButton {
                objectName: "about.checkUpdates"
                text: qsTr("检查更新…")
                enabled: pagePresenter.isCheckEnabled
                onClicked: view.model.checkForUpdates()
            }
        }
        AboutUpdateStatus {
            objectName: "about.updateArea"
            Layout.alignment: Qt.AlignHCenter
            model: view.model
            presenter: pagePresenter
            onConfirmationRequested: view.showsInstallConfirm = true
        }
        AboutPendingRelaunch {
            Layout.alignment: Qt.AlignHCenter
            model: view.model
            presenter: pagePresenter
        }
    }

    BundledTextView {
        objectName: "about.licenseSheet"
        title: qsTr("许可证")
        resourceName: "LICENSE"
        presenter: pagePresenter
        visible: view.showsLicense
        onVisibleChanged: if (!visible) view.showsLicense = false
    }
    BundledTextView {
        objectName: "about.changelogSheet"
        title: qsTr("更新日志")
        resourceName: "CHANGELOG"
        presenter: pagePresenter
        visible: view.showsChangelog
        onVisibleChanged: if (!visible) view.showsChangelog = false
    }
    AboutInstallConfirmation {
        id: confirmation
        presenter: pagePresenter
        onInstallChosen: {
            view.showsInstallConfirm = false
            view.model.confirmInstall()
        }
        onCancelChosen: {
            view.showsInstallConfirm = false
            view.model.resetToIdle()
        }
    }
    onShowsInstallConfirmChanged: showsInstallConfirm ? confirmation.open() : confirmation.close()
}
