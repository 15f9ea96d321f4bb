import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets
import Mirelune.Update

// Below the update area while an update installed at the application's place waits for
// "重新打开" (after "稍后", or in a window opened later): says so and offers the relaunch, with its
// progress and its failure, while checking for updates stays available above.
ColumnLayout {
    id: pending
    property UpdateFlowModel model
    property AboutPagePresenter presenter

    visible: presenter !== null && presenter.pendingLine !== ""
    spacing: 8

    Text {
        objectName: "about.pendingUpdate"
        Layout.alignment: Qt.AlignHCenter
        Layout.maximumWidth: 380
        text: pending.presenter ? pending.presenter.pendingLine : ""
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        color: AppTheme.primaryText
        font.pixelSize: TextStyle.body
    }
    SymbolButton {
        objectName: "about.pendingRelaunch"
        Layout.alignment: Qt.AlignHCenter
        text: qsTr("重新打开")
        prominent: true
        enabled: pending.presenter !== null && !pending.presenter.isRelaunching
        onClicked: pending.model.relaunch()
    }
    RowLayout {
        objectName: "about.pendingRelaunchProgress"
        Layout.alignment: Qt.AlignHCenter
        visible: pending.presenter !== null && pending.presenter.isRelaunching
        spacing: 8
        BusyIndicator {
            Layout.preferredWidth: 16
            Layout.preferredHeight: 16
            running: visible
        }
        Text {
            text: qsTr("正在重新打开…")
            textFormat: Text.PlainText
            color: AppTheme.primaryText
            font.pixelSize: TextStyle.body
        }
    }
    Text {
        objectName: "about.pendingRelaunchError"
        Layout.alignment: Qt.AlignHCenter
        Layout.maximumWidth: 380
        visible: pending.presenter !== null && pending.presenter.relaunchFailed
        text: pending.presenter ? pending.presenter.relaunchFailure : ""
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        color: AppTheme.danger
        font.pixelSize: TextStyle.body
    }
}
