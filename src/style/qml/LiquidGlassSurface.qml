import QtQuick
import QtQuick.Controls.Basic
import Mirelune.Style

// A glass card around its content. `tint` and `interactive` belong to the system glass, which this
// desktop does not have; the translucent fallback ignores them.
Pane {
    id: control
    property real radius: 18
    property color tint: AppTheme.violet
    property bool interactive: false
    padding: 24
    background: GlassBackground { radius: control.radius }
}
