import QtQuick
import QtQuick.Shapes
import Mirelune.Style

// The full-window background: a dark diagonal gradient and, unless Reduce Transparency is on, two soft glows.
Item {
    id: root
    Accessible.ignored: true

    VectorShape {
        anchors.fill: parent
        ShapePath {
            strokeWidth: -1
            fillGradient: LinearGradient {
                x1: 0; y1: 0; x2: root.width; y2: root.height
                GradientStop { position: 0; color: Qt.rgba(0.07, 0.08, 0.17, 1) }
                GradientStop { position: 1; color: AppTheme.obsidian }
            }
            PathSvg { path: "M 0 0 H " + root.width + " V " + root.height + " H 0 Z" }
        }
    }

    Repeater {
        model: AppTheme.reduceTransparency ? [] : [
            { w: 0.7, h: 0.72, dx: 0.29, dy: -0.17, r: 0.35, color: AppTheme.violet, a: 0.25, b: 0.08 },
            { w: 0.6, h: 0.66, dx: -0.24, dy: 0.28, r: 0.3, color: AppTheme.accent, a: 0.11, b: 0.035 }
        ]
        delegate: VectorShape {
            required property var modelData
            width: root.width * modelData.w
            height: root.height * modelData.h
            x: (root.width - width) / 2 + root.width * modelData.dx
            y: (root.height - height) / 2 + root.height * modelData.dy
            ShapePath {
                strokeWidth: -1
                fillGradient: RadialGradient {
                    centerX: width / 2; centerY: height / 2; centerRadius: root.width * modelData.r
                    focalX: centerX; focalY: centerY
                    GradientStop { position: 0; color: Qt.alpha(modelData.color, modelData.a) }
                    GradientStop { position: 0.5; color: Qt.alpha(modelData.color, modelData.b) }
                    GradientStop { position: 1; color: "transparent" }
                }
                PathAngleArc {
                    centerX: width / 2; centerY: height / 2
                    radiusX: width / 2; radiusY: height / 2
                    startAngle: 0; sweepAngle: 360
                }
            }
        }
    }
}
