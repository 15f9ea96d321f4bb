import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets
import Mirelune.Update

// A modal sheet over the About window showing one text file of the application bundle
// ("<resourceName>.txt"), or the notice that the file is missing. The text can be selected and
// copied. "关闭" and Escape close the sheet.
Window {
    id: sheet
    property string resourceName
    property AboutPagePresenter presenter
    // Read again each time the sheet opens.
    readonly property string shownText: presenter && visible ? presenter.sheetText(resourceName) : ""

    flags: Qt.Dialog
    SheetWindowPresence { sheetWindow: sheet }
    modality: Qt.WindowModal
    color: AppTheme.obsidian
    width: 560
    height: 460
    minimumWidth: 520
    minimumHeight: 420

    Shortcut {
        sequences: [StandardKey.Cancel]
        onActivated: sheet.close()
    }

    // The window of its own is named by the title; inside it assistive technology reads the heading,
    // the text and the button.
    Item {
        anchors.fill: parent

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 20
            spacing: 12

            Text {
                objectName: "bundledTextTitle"
                text: sheet.title
                textFormat: Text.PlainText
                color: AppTheme.primaryText
                font.pixelSize: TextStyle.headline
                font.weight: Font.Bold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            ScrollView {
                id: scroll
                Layout.fillWidth: true
                Layout.fillHeight: true
                ScrollBar.vertical.policy: ScrollBar.AlwaysOn
                // The scroll bar lies over the view's right edge: the text keeps clear of it.
                rightPadding: ScrollBar.vertical.width + 8
                SelectableText {
                    objectName: "bundledText"
                    width: scroll.availableWidth
                    // Read as the sheet's read-only text, named by the sheet's title.
                    Accessible.role: Accessible.EditableText
                    Accessible.readOnly: true
                    Accessible.multiLine: true
                    Accessible.name: sheet.title
                    text: sheet.shownText
                    horizontalAlignment: TextEdit.AlignLeft
                    font.family: TextStyle.monospaceFamily
                    font.pixelSize: TextStyle.body
                }
            }
            RowLayout {
                Item { Layout.fillWidth: true }
                SymbolButton {
                    objectName: "bundledTextClose"
                    text: qsTr("关闭")
                    onClicked: sheet.close()
                }
            }
        }
    }
}
