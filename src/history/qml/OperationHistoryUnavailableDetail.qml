import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets

// Why a history record has no trusted detail, with its summary counts and succeeded capacity.
Rectangle {
    id: root
    property var detail

    radius: 18
    color: Qt.alpha(AppTheme.warning, 0.08)
    implicitHeight: column.implicitHeight + 48
    Accessible.role: Accessible.StaticText
    Accessible.name: AccessibleText.joined([detail.unavailableTitle, detail.unavailableMessage, detail.statusLine,
                                            detail.succeededText])
    AccessibleElement.combined: true

    ColumnLayout {
        id: column
        x: 24
        y: 24
        width: root.width - 48
        spacing: 16

        RowLayout {
            spacing: 8
            SymbolImage {
                name: "exclamationmark.shield.fill"
                color: AppTheme.warning
                size: TextStyle.title3 + 2
            }
            Text {
                objectName: "unavailableTitle"
                text: root.detail.unavailableTitle
                textFormat: Text.PlainText
                color: AppTheme.warning
                font.pixelSize: TextStyle.title3
                font.weight: Font.Bold
            }
        }
        SelectableText {
            objectName: "unavailableMessage"
            Layout.fillWidth: true
            text: root.detail.unavailableMessage
            color: AppTheme.secondaryText
        }
        Text {
            objectName: "unavailableStatusLine"
            Layout.fillWidth: true
            text: root.detail.statusLine
            textFormat: Text.PlainText
            color: AppTheme.primaryText
            font.pixelSize: TextStyle.callout
            wrapMode: Text.Wrap
        }
        Text {
            objectName: "unavailableSucceeded"
            text: root.detail.succeededText
            textFormat: Text.PlainText
            color: AppTheme.primaryText
            font.pixelSize: TextStyle.callout
        }
    }
}
