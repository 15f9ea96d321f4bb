import QtQuick
import QtQuick.Shapes
import Mirelune.Style

// The scan card's emblem: a soft glow, a track ring, the progress arc filling clockwise from the top
// (never less than a small stub) and a short highlight circling once every 1.35 s. Under Reduce
// Motion the highlight stays still and the arc changes without easing. Decorative only.
Item {
    id: root
    property real fraction: 0
    property bool reduceMotion: AppTheme.reduceMotion
    // The arc as drawn: the fraction clamped to [0.055, 1], eased towards its new value.
    property real shownFraction: Math.max(Math.min(fraction, 1), 0.055)
    readonly property real centre: 46
    readonly property real ringRadius: 41

    implicitWidth: 92
    implicitHeight: 92
    Accessible.ignored: true

    Behavior on shownFraction {
        NumberAnimation {
            duration: root.reduceMotion ? 10 : 340
            easing.type: root.reduceMotion ? Easing.Linear : Easing.OutBack
            easing.overshoot: 0.6
        }
    }

    VectorShape {
        anchors.fill: parent
        ShapePath {
            strokeWidth: -1
            fillGradient: RadialGradient {
                centerX: root.centre; centerY: root.centre; centerRadius: 46
                focalX: root.centre; focalY: root.centre; focalRadius: 2
                GradientStop { position: 0; color: Qt.alpha(AppTheme.violet, 0.2) }
                GradientStop { position: 0.5; color: Qt.alpha(AppTheme.accent, 0.055) }
                GradientStop { position: 1; color: "transparent" }
            }
            PathAngleArc { centerX: root.centre; centerY: root.centre; radiusX: 46; radiusY: 46; startAngle: 0; sweepAngle: 360 }
        }
    }

    VectorShape {
        anchors.fill: parent
        ShapePath {
            strokeColor: Qt.rgba(1, 1, 1, 0.09)
            strokeWidth: 5
            fillColor: "transparent"
            capStyle: ShapePath.FlatCap
            PathAngleArc {
                centerX: root.centre; centerY: root.centre; radiusX: root.ringRadius; radiusY: root.ringRadius
                startAngle: 0; sweepAngle: 360
            }
        }
    }

    // The progress arc: a ring segment filled with a gradient around the centre, with round ends.
    VectorShape {
        id: arc
        objectName: "orbProgressArc"
        readonly property real sweep: 360 * root.shownFraction
        anchors.fill: parent
        ShapePath {
            strokeWidth: -1
            fillGradient: ConicalGradient {
                centerX: root.centre; centerY: root.centre; angle: 90
                GradientStop { position: 0; color: AppTheme.accent }
                GradientStop { position: 0.5; color: AppTheme.violet }
                GradientStop { position: 1; color: AppTheme.accent }
            }
            PathAngleArc {
                centerX: root.centre; centerY: root.centre
                radiusX: root.ringRadius + 2.5; radiusY: root.ringRadius + 2.5
                startAngle: -90; sweepAngle: arc.sweep
                moveToStart: true
            }
            PathAngleArc {
                centerX: root.centre; centerY: root.centre
                radiusX: root.ringRadius - 2.5; radiusY: root.ringRadius - 2.5
                startAngle: -90 + arc.sweep; sweepAngle: -arc.sweep
                moveToStart: false
            }
        }
        Repeater {
            model: 2
            delegate: Rectangle {
                required property int index
                readonly property real angle: (index === 0 ? -90 : -90 + arc.sweep) * Math.PI / 180
                width: 5
                height: 5
                radius: 2.5
                color: AppTheme.accent
                x: root.centre + root.ringRadius * Math.cos(angle) - 2.5
                y: root.centre + root.ringRadius * Math.sin(angle) - 2.5
            }
        }
    }

    VectorShape {
        id: highlight
        objectName: "orbHighlight"
        anchors.fill: parent
        ShapePath {
            strokeWidth: 2.5
            capStyle: ShapePath.RoundCap
            fillColor: "transparent"
            strokeColor: Qt.alpha(AppTheme.accent, 0.75)
            PathAngleArc {
                centerX: root.centre; centerY: root.centre; radiusX: root.ringRadius; radiusY: root.ringRadius
                startAngle: -90 + 0.03 * 360; sweepAngle: 0.17 * 360
            }
        }
        RotationAnimation on rotation {
            from: 0
            to: 360
            duration: 1350
            loops: Animation.Infinite
            running: !root.reduceMotion && root.visible
            onRunningChanged: if (!running) highlight.rotation = 0
        }
    }

    SymbolImage {
        anchors.centerIn: parent
        name: "sparkle.magnifyingglass"
        size: 26
        color: AppTheme.accent
        font.weight: Font.Medium
    }
}
