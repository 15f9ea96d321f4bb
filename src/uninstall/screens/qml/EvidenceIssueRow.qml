import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets

// One retained scan-issue sample of a coverage record. `issue` is one entry of the sheet text's
// "issues": kindTitle, badge, badgeTone, path, message, restriction and errorLine (empty when absent).
Rectangle {
    id: root
    property var issue: ({})

    Layout.fillWidth: true
    radius: 11
    color: AppTheme.recessedSurface
    implicitHeight: column.implicitHeight + 16

    ColumnLayout {
        id: column
        x: 8
        y: 8
        width: root.width - 16
        spacing: 3
        RowLayout {
            Layout.fillWidth: true
            Text {
                Layout.fillWidth: true
                text: root.issue.kindTitle ?? ""
                textFormat: Text.PlainText
                color: AppTheme.primaryText
                font.pixelSize: TextStyle.caption
                font.weight: Font.DemiBold
            }
            Text {
                objectName: "evidenceIssueBadge"
                text: root.issue.badge ?? ""
                textFormat: Text.PlainText
                color: AppTheme[root.issue.badgeTone ?? "accent"]
                font.pixelSize: TextStyle.caption2
                font.weight: Font.DemiBold
            }
        }
        SelectableText {
            objectName: "evidenceIssuePath"
            Layout.fillWidth: true
            visible: text !== ""
            text: root.issue.path ?? ""
            color: AppTheme.secondaryText
            font.family: TextStyle.monospaceFamily
            font.pixelSize: TextStyle.caption2
        }
        SelectableText {
            Layout.fillWidth: true
            text: root.issue.message ?? ""
            font.pixelSize: TextStyle.caption
        }
        Text {
            Layout.fillWidth: true
            visible: text !== ""
            text: root.issue.restriction ?? ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: AppTheme.secondaryText
            font.pixelSize: TextStyle.caption2
        }
        SelectableText {
            objectName: "evidenceIssueError"
            Layout.fillWidth: true
            visible: text !== ""
            text: root.issue.errorLine ?? ""
            color: AppTheme.secondaryText
            font.family: TextStyle.monospaceFamily
            font.pixelSize: TextStyle.caption2
        }
    }
}
