import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Health

// One raised reminder of the reminder panel: its title, message and target, and a "忽略" button.
// `reminder` is one map of SystemHealthReminderPanelTexts.toVariantList.
RowLayout {
    id: root
    property var reminder: ({})

    signal dismissed()

    spacing: 8

    SymbolImage {
        name: "bell.badge"
        color: AppTheme.warning
        Layout.alignment: Qt.AlignTop
    }

    ColumnLayout {
        spacing: 2
        Layout.fillWidth: true
        Accessible.role: Accessible.StaticText
        Accessible.name: root.reminder.accessibleName ?? ""
        Accessible.description: root.reminder.accessibleValue ?? ""
        Text {
            text: root.reminder.title ?? ""
            textFormat: Text.PlainText
            color: AppTheme.primaryText
            font.pixelSize: 12
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
            Layout.fillWidth: true
            Accessible.ignored: true
        }
        Text {
            text: root.reminder.message ?? ""
            textFormat: Text.PlainText
            color: AppTheme.secondaryText
            font.pixelSize: 11
            wrapMode: Text.Wrap
            Layout.fillWidth: true
            Accessible.ignored: true
        }
        Text {
            text: root.reminder.targetLine ?? ""
            textFormat: Text.PlainText
            color: AppTheme.secondaryText
            font.pixelSize: 10
            wrapMode: Text.Wrap
            Layout.fillWidth: true
            Accessible.ignored: true
        }
    }

    Item { Layout.minimumWidth: 8; Layout.preferredWidth: 8 }

    MenuPanelButton {
        objectName: "dismissButton"
        FocusSafety.actsAtOnce: true
        text: qsTr("忽略")
        Layout.alignment: Qt.AlignTop
        Accessible.name: root.reminder.dismissAccessibleName ?? ""
        onClicked: root.dismissed()
    }
}
