import QtQuick
import QtQuick.Controls.Basic
import Mirelune.Style

// A text field of the own folder chooser (its path and its file name): light text on a recessed
// field whose edge takes the accent colour while the field has the focus.
TextField {
    id: field

    implicitHeight: 32
    color: AppTheme.primaryText
    placeholderTextColor: AppTheme.tertiaryText
    selectionColor: Qt.alpha(AppTheme.accent, 0.4)
    selectedTextColor: AppTheme.primaryText
    font.pixelSize: TextStyle.callout
    selectByMouse: true
    background: Rectangle {
        radius: 8
        color: AppTheme.recessedSurface
        border.width: 1
        border.color: field.activeFocus ? AppTheme.accent : Qt.rgba(1, 1, 1, 0.12)
    }
}
