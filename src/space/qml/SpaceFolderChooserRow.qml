import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Mirelune.Style
import Mirelune.Cleanup.Widgets
import Mirelune.Space

// One folder of the folder chooser's list: its tick box, its name, and a button that opens it. The
// row is what the keyboard focuses: clicking it (with or without Ctrl, since the chooser takes several
// folders) or Space ticks or unticks it; Return, or its button, opens it. Assistive technology reads
// it as a list item, selected while ticked.
T.ItemDelegate {
    id: row
    required property var modelData
    required property int index
    // The ticked folders of the chooser.
    property var selectedPaths: []
    readonly property bool selected: selectedPaths.indexOf(modelData.path) >= 0
    signal tickRequested()
    signal openRequested()

    objectName: "folderChooserRow" + index
    implicitHeight: 34
    padding: 0
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.ListItem
    Accessible.name: modelData.name
    Accessible.description: modelData.path
    Accessible.selectable: true
    Accessible.selected: selected
    Accessible.focusable: true
    onClicked: row.tickRequested()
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
            id: tick
            objectName: "folderChooserTick"
            Layout.leftMargin: 6
            checkState: row.selected ? Qt.Checked : Qt.Unchecked
            focusPolicy: Qt.NoFocus
            Accessible.name: qsTr("勾选 %1").arg(row.modelData.name)
            Accessible.description: row.modelData.path
            onClicked: row.tickRequested()
        }
        SymbolImage {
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
        SpaceAnalysisTextButton {
            objectName: "folderChooserOpen"
            Layout.rightMargin: 6
            text: qsTr("打开")
            accessibleName: qsTr("打开 %1").arg(row.modelData.name)
            accessibleHint: qsTr("列出该目录中的子目录")
            onClicked: row.openRequested()
        }
    }

    FocusRing { radius: 7 }
}
