import QtQuick
import QtQuick.Layouts
import Mirelune.Style

// What a screen says when the desktop did not do what a button asked of it (show a file, open the
// Trash, open a settings panel): a warning sign and the sentence, selectable so that a folder path
// in it can be copied. Hidden while `text` is empty; announced as an alert when it appears.
RowLayout {
    id: note
    property string text
    property int pixelSize: 11

    visible: text !== ""
    spacing: 6
    Accessible.role: Accessible.AlertMessage
    Accessible.name: note.text

    SymbolImage {
        Layout.alignment: Qt.AlignTop
        name: "exclamationmark.triangle.fill"
        size: note.pixelSize + 3
        color: AppTheme.warning
    }
    TextEdit {
        objectName: note.objectName === "" ? "" : note.objectName + "Text"
        // Takes the width the note is given rather than asking for its unwrapped length.
        Layout.fillWidth: true
        Layout.preferredWidth: 0
        text: note.text
        readOnly: true
        selectByMouse: true
        textFormat: TextEdit.PlainText
        wrapMode: TextEdit.Wrap
        color: AppTheme.warning
        selectionColor: Qt.alpha(AppTheme.accent, 0.4)
        selectedTextColor: AppTheme.primaryText
        font.pixelSize: note.pixelSize
        activeFocusOnPress: true
        Accessible.ignored: true
    }
}
