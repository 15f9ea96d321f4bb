import QtQuick
import QtQuick.Layouts
import Mirelune.Style

// One folder of the own folder chooser's list: its name and, where the chooser ticks folders, its tick
// box and a button that opens it. The row is what the keyboard focuses. Where the chooser ticks
// folders, clicking the row (with or without Ctrl, since it takes several folders) or Space ticks or
// unticks it, and Return or its button opens it; where it saves a file, clicking the row, Space or
// Return opens it. Assistive technology reads it as a list item, selected while ticked.
ListRow {
    id: row
    required property var modelData
    required property int index
    // Whether the chooser ticks folders; otherwise a row only opens its folder.
    property bool ticks: true
    // The ticked folders of the chooser.
    property var selectedPaths: []
    signal tickRequested()
    signal openRequested()

    objectName: "folderChooserRow" + index
    implicitHeight: 34
    padding: 0
    selected: ticks && selectedPaths.indexOf(modelData.path) >= 0
    accessibleName: modelData.name
    Accessible.description: modelData.path
    onClicked: ticks ? row.tickRequested() : row.openRequested()
    Keys.onReturnPressed: row.openRequested()
    Keys.onEnterPressed: row.openRequested()

    background: Rectangle {
        radius: 7
        color: row.selected ? Qt.alpha(AppTheme.accent, 0.16)
             : row.hovered ? Qt.rgba(1, 1, 1, 0.05) : "transparent"
    }
    contentItem: RowLayout {
        spacing: 8
        TickBox {
            objectName: "folderChooserTick"
            Layout.leftMargin: 6
            visible: row.ticks
            checkState: row.selected ? Qt.Checked : Qt.Unchecked
            focusPolicy: Qt.NoFocus
            // The pointer's way to tick: assistive technology ticks the row itself, which reads as
            // selected while ticked, so the box is not read a second time inside it.
            Accessible.name: qsTr("勾选 %1").arg(row.modelData.name)
            Accessible.ignored: true
            onClicked: row.tickRequested()
        }
        SymbolImage {
            Layout.leftMargin: row.ticks ? 0 : 8
            name: "folder.fill"
            size: 16
            color: AppTheme.accent
        }
        Text {
            Layout.fillWidth: true
            text: row.modelData.name
            textFormat: Text.PlainText
            color: AppTheme.primaryText
            font.pixelSize: TextStyle.callout
            elide: Text.ElideMiddle
            Accessible.ignored: true
        }
        SymbolButton {
            objectName: "folderChooserOpen"
            Layout.rightMargin: 6
            visible: row.ticks
            implicitHeight: 26
            leftPadding: 10
            rightPadding: 10
            font.pixelSize: TextStyle.caption
            text: qsTr("打开")
            focusPolicy: Qt.TabFocus
            Accessible.name: qsTr("打开 %1").arg(row.modelData.name)
            Accessible.description: qsTr("列出该目录中的子目录")
            onClicked: row.openRequested()
        }
        SymbolImage {
            Layout.rightMargin: 10
            visible: !row.ticks
            name: "chevron.right"
            size: 14
            color: AppTheme.tertiaryText
        }
    }
}
