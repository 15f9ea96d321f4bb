import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Health

// The reminders raised in this run, each with a dismiss button, or a notice when there are none.
// `reminders` is SystemHealthReminderPanelTexts.toVariantList of the model's list; rows are delegates
// by index, since two reminders of one kind share an identity. Pressing "忽略" only emits
// dismissRequested with the row's index; the caller removes the reminder.
Rectangle {
    id: root
    property var reminders: []
    property int enabledKindCount: 0

    signal dismissRequested(int index)

    radius: 11
    color: AppTheme.recessedSurface
    implicitWidth: column.implicitWidth + 32
    implicitHeight: column.implicitHeight + 32

    Accessible.role: Accessible.Grouping
    Accessible.name: qsTr("提醒")

    ColumnLayout {
        id: column
        x: 16
        y: 16
        width: root.width - 32
        spacing: 8

        RowLayout {
            spacing: 8
            Layout.fillWidth: true
            Text {
                text: qsTr("提醒")
                textFormat: Text.PlainText
                color: AppTheme.primaryText
                font.pixelSize: 14
                font.weight: Font.DemiBold
                Layout.alignment: Qt.AlignVCenter
                Accessible.role: Accessible.Heading
            }
            Text {
                objectName: "enabledLine"
                text: SystemHealthReminderPanelTexts.enabledLine(root.enabledKindCount)
                textFormat: Text.PlainText
                color: AppTheme.secondaryText
                font.pixelSize: 11
                Layout.alignment: Qt.AlignVCenter
            }
            Item { Layout.fillWidth: true }
        }

        Text {
            objectName: "emptyNotice"
            visible: root.reminders.length === 0
            text: qsTr("可在“设置”中按类别开启；省电或后台策略不会静默关闭已开启的提醒。")
            textFormat: Text.PlainText
            color: AppTheme.secondaryText
            font.pixelSize: 12
            wrapMode: Text.Wrap
            Layout.fillWidth: true
            Accessible.role: Accessible.StaticText
            Accessible.name: qsTr("当前没有提醒")
            Accessible.description: qsTr("提醒默认关闭，且不会被省电或后台策略静默关闭")
        }

        Repeater {
            model: root.reminders.length
            delegate: SystemHealthReminderRow {
                required property int index
                reminder: root.reminders[index]
                Layout.fillWidth: true
                onDismissed: root.dismissRequested(index)
            }
        }
    }
}
