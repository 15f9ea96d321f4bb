import QtQuick
import QtQuick.Layouts
import Mirelune.Style

// A recessed box of the space-analysis screens: its content in a row inset by 16 points on the
// recessed surface with corner radius 11.
Rectangle {
    id: root
    property alias spacing: body.spacing
    default property alias content: body.data

    radius: 11
    color: AppTheme.recessedSurface
    implicitWidth: body.implicitWidth + 32
    implicitHeight: body.implicitHeight + 32

    RowLayout {
        id: body
        x: 16
        y: 16
        width: root.width - 32
        spacing: 16
    }
}
