import QtQuick
import QtQuick.Shapes
import Mirelune.Style

// A 1 pt outline of a rounded rectangle `inset` inside this item, lit by a top-leading to
// bottom-trailing gradient through `colors` (three or four, evenly spaced). Takes no input events.
VectorShape {
    id: root
    property real radius: 16
    property real inset: 0
    property var colors: ["white", "white", "white"]

    readonly property bool fourStops: colors.length > 3

    enabled: false

    // A rounded rectangle from (x0, y0) to (x1, y1) as an SVG subpath.
    function roundedPath(x0, y0, x1, y1, r) {
        const q = Math.max(0, Math.min(r, (x1 - x0) / 2, (y1 - y0) / 2))
        return "M " + (x0 + q) + " " + y0 + " H " + (x1 - q)
            + " A " + q + " " + q + " 0 0 1 " + x1 + " " + (y0 + q) + " V " + (y1 - q)
            + " A " + q + " " + q + " 0 0 1 " + (x1 - q) + " " + y1 + " H " + (x0 + q)
            + " A " + q + " " + q + " 0 0 1 " + x0 + " " + (y1 - q) + " V " + (y0 + q)
            + " A " + q + " " + q + " 0 0 1 " + (x0 + q) + " " + y0 + " Z "
    }

    ShapePath {
        strokeWidth: -1
        fillRule: ShapePath.OddEvenFill
        fillGradient: LinearGradient {
            x1: 0; y1: 0; x2: root.width; y2: root.height
            GradientStop { position: 0; color: root.colors[0] }
            GradientStop { position: root.fourStops ? 1 / 3 : 0.5; color: root.colors[1] }
            GradientStop { position: root.fourStops ? 2 / 3 : 0.5; color: root.fourStops ? root.colors[2] : root.colors[1] }
            GradientStop { position: 1; color: root.colors[root.colors.length - 1] }
        }
        // Even-odd between the outer and the inner rectangle leaves a 1 pt ring.
        PathSvg {
            path: root.roundedPath(root.inset, root.inset, root.width - root.inset, root.height - root.inset, root.radius)
                  + root.roundedPath(root.inset + 1, root.inset + 1, root.width - root.inset - 1,
                                     root.height - root.inset - 1, root.radius - 1)
        }
    }
}
