import QtQuick
import QtQuick.Shapes
import Mirelune.Style

// The drawn part of a glass surface: a soft shadow, a translucent fill (near-opaque under Reduce
// Transparency), the sheen and the lit edge. Takes no input events.
Item {
    id: root
    property real radius: 18

    readonly property bool opaque: AppTheme.reduceTransparency

    // Shadow: black at 0.24, radius 22, 12 down, built from a few widening translucent layers.
    Repeater {
        model: 6
        delegate: Rectangle {
            required property int index
            readonly property real spread: 22 * (index + 1) / 6
            x: -spread / 2
            y: 12 - spread / 2
            width: root.width + spread
            height: root.height + spread
            radius: root.radius + spread / 2
            color: Qt.rgba(0, 0, 0, 0.24 / 6)
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: root.radius
        color: root.opaque ? AppTheme.cardSurface : AppTheme.ultraThinMaterial
    }

    VectorShape {
        anchors.fill: parent
        opacity: root.opaque ? 0.34 : 0.52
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

    // The edge: a fine light outline and a short highlight along the top.
    Rectangle {
        anchors.fill: parent
        radius: root.radius
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.16)
    }
    Rectangle {
        x: 18
        y: 1
        width: Math.min(108, Math.max(0, root.width - 36))
        height: 1
        radius: 0.5
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Qt.rgba(1, 1, 1, 0.3) }
            GradientStop { position: 0.5; color: Qt.alpha(AppTheme.accent, 0.12) }
            GradientStop { position: 1; color: "transparent" }
        }
    }
}
