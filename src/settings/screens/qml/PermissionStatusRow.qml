import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Settings

// One permission in the status strip: its title, its status and, only while it is denied, the
// button that hands the request to the strip's host. Read as one element, apart from the button.
ColumnLayout {
    id: row
    required property string kind
    required property string status
    readonly property string accessibleLabel: PermissionScreen.stripRowLabel(kind)
    readonly property string accessibleValue: PermissionScreen.stripRowValue(kind, status)
    signal requestPressed(string kind)

    objectName: "permissionRow_" + kind
    spacing: 2
    Accessible.role: Accessible.StaticText
    Accessible.name: accessibleLabel
    Accessible.description: AccessibleText.joined([accessibleValue, PermissionScreen.stripRowHint])

    Text {
        text: PermissionScreen.kindTitle(row.kind)
        textFormat: Text.PlainText
        color: AppTheme.primaryText
        font.pixelSize: 12
        font.weight: Font.DemiBold
        Accessible.ignored: true
    }
    Text {
        objectName: "permissionStatus_" + row.kind
        text: PermissionScreen.statusTitle(row.status)
        textFormat: Text.PlainText
        color: AppTheme.secondaryText
        font.pixelSize: 11
        Accessible.ignored: true
    }
    SettingsButton {
        objectName: "permissionRequest_" + row.kind
        visible: PermissionScreen.stripOffersRequest(row.status)
        look: "borderless"
        text: PermissionScreen.requestTitle(row.kind)
        accessibleName: PermissionScreen.stripRequestLabel(row.kind)
        accessibleValue: PermissionScreen.ifNotGranted(row.kind)
        onClicked: row.requestPressed(row.kind)
    }
}
