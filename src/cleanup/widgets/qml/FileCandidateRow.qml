import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets

// One found file: its path (two lines at most), when it was modified, and its size.
// `file` is {path, allocatedBytes, modifiedAt}; FileCandidateRowText::rowValue() makes it from a
// CleanupFileCandidate, and `modifiedAt` may be absent.
RowLayout {
    id: root
    property var file: ({})
    readonly property string sizeText: CleanupWidgetTexts.fileSizeText(file.allocatedBytes ?? 0)
    readonly property string modifiedText: CleanupWidgetTexts.fileModifiedText(file.modifiedAt)

    spacing: 8
    Accessible.role: Accessible.StaticText
    Accessible.name: (file.path ?? "") + " " + modifiedText + " " + sizeText

    SymbolImage {
        Layout.alignment: Qt.AlignTop
        name: "doc"
        size: 14
        color: AppTheme.secondaryText
    }
    ColumnLayout {
        Layout.alignment: Qt.AlignTop
        Layout.fillWidth: true
        spacing: 2
        SelectableText {
            objectName: "fileCandidatePath"
            Layout.fillWidth: true
            text: root.file.path ?? ""
            maximumLineCount: 2
            font.family: TextStyle.monospaceFamily
            font.pixelSize: TextStyle.caption
            Accessible.ignored: true
        }
        Text {
            objectName: "fileCandidateModified"
            Layout.fillWidth: true
            visible: root.modifiedText !== ""
            text: root.modifiedText
            textFormat: Text.PlainText
            color: AppTheme.tertiaryText
            font.pixelSize: TextStyle.caption2
            Accessible.ignored: true
        }
    }
    Text {
        objectName: "fileCandidateSize"
        Layout.alignment: Qt.AlignTop
        Layout.leftMargin: 8
        text: root.sizeText
        textFormat: Text.PlainText
        color: AppTheme.secondaryText
        font.pixelSize: TextStyle.caption
        font.weight: Font.Medium
        Accessible.ignored: true
    }
}
