import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Settings

// One permission in the settings section: title, status and the request button on the first line,
// what the desktop failed to open for the button, when it did; what still works without it; and the
// explanation of why and when, closed at first.
Rectangle {
    id: row
    required property string kind
    required property string status
    // What the host says when the desktop opened nothing for the request button; empty otherwise.
    property string failureText
    readonly property string accessibleLabel: PermissionScreen.sectionRowLabel(kind)
    readonly property string accessibleValue: PermissionScreen.sectionRowValue(kind, status)
    readonly property alias explanationOpen: toggle.expanded
    signal requestPressed(string kind)

    objectName: "permissionExplanation_" + kind
    implicitHeight: column.implicitHeight + 16
    implicitWidth: column.implicitWidth + 16
    radius: 11
    color: AppTheme.recessedSurface
    Accessible.role: Accessible.Grouping
    Accessible.name: accessibleLabel
    Accessible.description: accessibleValue

    ColumnLayout {
        id: column
        x: 8
        y: 8
        width: row.width - 16
        spacing: 4

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Text {
                Layout.alignment: Qt.AlignBaseline
                text: PermissionScreen.kindTitle(row.kind)
                textFormat: Text.PlainText
                color: AppTheme.primaryText
                font.pixelSize: 12
                font.weight: Font.DemiBold
            }
            Text {
                objectName: "permissionStatus_" + row.kind
                Layout.alignment: Qt.AlignBaseline
                text: PermissionScreen.statusTitle(row.status)
                textFormat: Text.PlainText
                color: AppTheme.secondaryText
                font.pixelSize: 11
            }
            Item { Layout.fillWidth: true; Layout.minimumWidth: 8 }
            SettingsButton {
                objectName: "permissionRequest_" + row.kind
                Layout.alignment: Qt.AlignBaseline
                text: PermissionScreen.requestTitle(row.kind)
                accessibleName: PermissionScreen.sectionRequestLabel(row.kind)
                accessibleHint: PermissionScreen.sectionRequestHint
                onClicked: row.requestPressed(row.kind)
            }
        }
        ActionFailureNote {
            objectName: "permissionFailure_" + row.kind
            Layout.fillWidth: true
            text: row.failureText
        }
        Text {
            Layout.fillWidth: true
            text: PermissionScreen.ifNotGranted(row.kind)
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: AppTheme.secondaryText
            font.pixelSize: 11
        }
        DisclosureToggle {
            id: toggle
            revealTarget: row
            objectName: "explanationToggle_" + row.kind
            Layout.fillWidth: true
            text: qsTr("为什么需要与何时申请")
            accessibleName: AccessibleText.targeted(text, PermissionScreen.kindTitle(row.kind))
            font.pixelSize: 11
            font.weight: Font.DemiBold
        }
        ColumnLayout {
            objectName: "explanation_" + row.kind
            visible: toggle.expanded
            Layout.fillWidth: true
            Layout.topMargin: 4
            spacing: 4
            Repeater {
                model: PermissionScreen.explanationLines(row.kind)
                delegate: Text {
                    required property string modelData
                    Layout.fillWidth: true
                    text: modelData
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: AppTheme.secondaryText
                    font.pixelSize: 11
                }
            }
        }
    }
}
