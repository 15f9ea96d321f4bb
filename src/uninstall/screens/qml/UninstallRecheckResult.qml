import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets

// The result of a post-uninstall recheck: what was checked and when, one block per category in
// report order, the found total kept apart from what the uninstall moved, and the reminder that
// nothing found is ticked or planned. `texts` is UninstallRecheckPanelTexts.panel().
ColumnLayout {
    id: root
    property var texts

    spacing: 8

    CaptionText {
        objectName: "recheckSubject"
        text: root.texts.subjectLine
    }

    Repeater {
        model: root.texts.rows
        delegate: ColumnLayout {
            id: category
            required property var modelData
            objectName: "recheckCategory"
            Layout.fillWidth: true
            spacing: 4
            RowLayout {
                Layout.fillWidth: true
                spacing: 6
                Accessible.role: Accessible.StaticText
                Accessible.name: category.modelData.accessibilityLabel
                SymbolImage {
                    Layout.alignment: Qt.AlignTop
                    name: category.modelData.symbol
                    size: TextStyle.callout + 3
                    color: AppTheme[category.modelData.tone]
                }
                Text {
                    Layout.fillWidth: true
                    text: category.modelData.text
                    textFormat: Text.PlainText
                    color: AppTheme[category.modelData.tone]
                    font.pixelSize: TextStyle.callout
                    font.weight: Font.DemiBold
                    wrapMode: Text.Wrap
                    Accessible.ignored: true
                }
            }
            Repeater {
                model: category.modelData.lines
                delegate: SelectableText {
                    required property string modelData
                    objectName: "recheckEntryLine"
                    Layout.fillWidth: true
                    text: modelData
                    color: AppTheme.secondaryText
                    font.family: TextStyle.monospaceFamily
                    font.pixelSize: TextStyle.caption
                }
            }
            CaptionText {
                objectName: "recheckCategoryNote"
                visible: text !== ""
                text: category.modelData.note
            }
        }
    }

    CaptionText {
        objectName: "recheckFoundBytes"
        visible: text !== ""
        text: root.texts.foundBytesSentence
    }

    CaptionText {
        text: qsTr("复查发现的项目不会自动勾选、不会进入新的执行计划；可在重新扫描后自行审阅勾选，或在文件管理器中查看。")
    }

    component CaptionText: Text {
        Layout.fillWidth: true
        textFormat: Text.PlainText
        color: AppTheme.secondaryText
        font.pixelSize: TextStyle.caption
        wrapMode: Text.Wrap
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
