import QtQuick
import QtQuick.Layouts
import Mirelune.Style

// A card of the space-analysis screens: its content in a column inset by 24 points on a rectangle
// with corner radius 18, opaque while Reduce Transparency is on.
Rectangle {
    id: root
    property alias spacing: body.spacing
    default property alias content: body.data

    radius: 18
    color: AppTheme.reduceTransparency ? AppTheme.obsidian : AppTheme.ultraThinMaterial
    implicitWidth: body.implicitWidth + 48
    implicitHeight: body.implicitHeight + 48

    ColumnLayout {
        id: body
        x: 24
        y: 24
        width: root.width - 48
        spacing: 16
    }
}
