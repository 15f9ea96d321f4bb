import QtQuick
import Mirelune.Style

// The face of a sheet, dialog, menu or preview: opaque, so that nothing of the screen behind shows
// through its text, in the card colour of the fallback glass, with a fine light edge.
Rectangle {
    radius: 14
    color: AppTheme.overlaySurface
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.14)
}
