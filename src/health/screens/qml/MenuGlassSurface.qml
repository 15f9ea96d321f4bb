import QtQuick
import QtQuick.Shapes
import Mirelune.Style
import Mirelune.Health

// The surface behind every card of the menu-bar panel, laid under the card's content: a shadow, a
// translucent fill (the solid fallback colour under Reduce Transparency), the sheen and the lit edge.
// This desktop has no system glass, so `interactive` changes nothing. Takes no input events.
Item {
    id: root
    property real radius: 16
    property bool interactive: false
    readonly property bool reduceTransparency: AppTheme.reduceTransparency

    Accessible.ignored: true

    // Shadow: black at 0.24, radius 20, 10 down, from a few widening translucent layers.
    Repeater {
        model: 5
        delegate: Rectangle {
            required property int index
            readonly property real spread: 20 * (index + 1) / 5
            x: -spread / 2
            y: 10 - spread / 2
            width: root.width + spread
            height: root.height + spread
            radius: root.radius + spread / 2
            color: Qt.rgba(0, 0, 0, 0.24 / 5)
        }
    }

    Rectangle {
        objectName: "menuGlassFill"
        anchors.fill: parent
        radius: root.radius
        color: root.reduceTransparency ? MenuPalette.solidFallback : AppTheme.ultraThinMaterial
    }

    VectorShape {
        objectName: "menuGlassWash"
        anchors.fill: parent
        opacity: root.reduceTransparency ? 0.30 : 0.50
        ShapePath {
            strokeWidth: -1
            fillGradient: LinearGradient {
                x1: 0; y1: 0; x2: root.width; y2: root.height
                GradientStop { position: AppTheme.glassWashStops[0].position; color: AppTheme.glassWashStops[0].color }
                GradientStop { position: AppTheme.glassWashStops[1].position; color: AppTheme.glassWashStops[1].color }
                GradientStop { position: AppTheme.glassWashStops[2].position; color: AppTheme.glassWashStops[2].color }
                GradientStop { position: AppTheme.glassWashStops[3].position; color: AppTheme.glassWashStops[3].color }
            }
            PathSvg { path: AppTheme.roundedRectPath(root.width, root.height, root.radius) }
        }
    }

    // The edge: a 1 pt ring lit from the top-leading corner, and a short highlight along the top.
    MenuGradientEdge {
        anchors.fill: parent
        radius: root.radius
        colors: [Qt.rgba(1, 1, 1, 0.40), Qt.rgba(1, 1, 1, 0.075), Qt.alpha(AppTheme.accent, 0.15),
                 Qt.rgba(1, 1, 1, 0.04)]
    }
    Rectangle {
        x: 18
        width: Math.min(104, Math.max(0, root.width - 18))
        height: 1
        radius: 0.5
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Qt.rgba(1, 1, 1, 0.30) }
            GradientStop { position: 0.5; color: Qt.alpha(AppTheme.accent, 0.11) }
            GradientStop { position: 1; color: "transparent" }
        }
    }
}
