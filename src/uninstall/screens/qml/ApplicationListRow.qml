import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets
import Mirelune.Uninstall

// One application of the browser's list: its icon, the name and the version line,
// and a check mark while it is the selected one. The whole row is one list row that emits
// `chooseAction` when pressed (a click, Space, Return); assistive technology reads the name, "，"
// and the version, and whether it is the selected one.
ListRow {
    id: root
    property string name
    property string path
    property string versionLine
    property string accessibleLabel
    property bool isSelected
    signal chooseAction()

    padding: 8
    // The list is the Tab stop and hands the focus to its rows.
    focusPolicy: Qt.ClickFocus
    selected: isSelected
    accessibleName: accessibleLabel
    onClicked: root.chooseAction()

    background: Rectangle {
        radius: 8
        color: root.isSelected ? Qt.alpha(AppTheme.indigo, 0.12)
             : root.hovered ? Qt.rgba(1, 1, 1, 0.04) : "transparent"
    }

    contentItem: RowLayout {
        id: row
        spacing: 8
        ApplicationIcon {
            path: root.path
            size: 32
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                objectName: "applicationRowName"
                Layout.fillWidth: true
                text: root.name
                textFormat: Text.PlainText
                color: AppTheme.primaryText
                font.pixelSize: TextStyle.body
                font.weight: Font.Medium
                elide: Text.ElideRight
                maximumLineCount: 1
                Accessible.ignored: true
            }
            Text {
                objectName: "applicationRowVersion"
                Layout.fillWidth: true
                text: root.versionLine
                textFormat: Text.PlainText
                color: AppTheme.secondaryText
                font.pixelSize: TextStyle.caption
                elide: Text.ElideRight
                maximumLineCount: 1
                Accessible.ignored: true
            }
        }
        SymbolImage {
            objectName: "applicationRowCheckmark"
            visible: root.isSelected
            name: "checkmark.circle.fill"
            size: 18
            color: AppTheme.indigo
        }
    }
}
