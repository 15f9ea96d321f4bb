import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Space

// A card of the space-analysis results: its content stacked with spacing 16, inset by 24 on a
// rounded rectangle, opaque under Reduce Transparency and the thin material otherwise.
Rectangle {
    id: card
    default property alias content: column.data

    Layout.fillWidth: true
    implicitHeight: column.implicitHeight + 48
    radius: 18
    color: AppTheme.reduceTransparency ? AppTheme.obsidian : AppTheme.ultraThinMaterial
    Accessible.role: Accessible.Grouping

    ColumnLayout {
        id: column
        x: 24
        y: 24
        width: card.width - 48
        spacing: 16
    }
}
