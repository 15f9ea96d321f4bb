import QtQuick
import QtQuick.Shapes
import Mirelune.Style
import Mirelune.Cleanup.Widgets

// The round badge at the head of the completion card: a tinted disc, a ring that draws itself from
// the top, and the outcome symbol growing in, with a soft glow once revealed. Changes of `isRevealed`
// animate with the completion motion, or in 0.01 s under `reduceMotion`. Hidden from accessibility.
Item {
    id: root
    property string symbol
    property color tint: AppTheme.healthy
    property bool isRevealed: false
    property bool reduceMotion: AppTheme.reduceMotion

    readonly property int revealDuration: reduceMotion ? 10 : AppTheme.motions.completion.duration
    readonly property int revealEasing: reduceMotion ? Easing.Linear : AppTheme.motions.completion.easing
    property real trim: isRevealed ? 1 : 0.02
    property real glow: isRevealed ? 0.34 : 0
    Behavior on trim { NumberAnimation { duration: root.revealDuration; easing.type: root.reduceMotion ? Easing.Linear : Easing.OutCubic } }
    Behavior on glow { NumberAnimation { duration: root.revealDuration; easing.type: Easing.Linear } }

    implicitWidth: 72
    implicitHeight: 72
    Accessible.ignored: true

    // The glow: widening translucent discs in the tint, radius 18.
    Repeater {
        model: 6
        delegate: Rectangle {
            required property int index
            readonly property real spread: 18 * (index + 1) / 6
            x: -spread
            y: -spread
            width: root.width + 2 * spread
            height: root.height + 2 * spread
            radius: width / 2
            color: Qt.alpha(root.tint, root.glow / 6)
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Qt.alpha(root.tint, 0.1)
    }

    VectorShape {
        anchors.fill: parent
        ShapePath {
            strokeColor: root.tint
            strokeWidth: 5
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: root.width / 2
                centerY: root.height / 2
                radiusX: root.width / 2 - 2.5
                radiusY: root.height / 2 - 2.5
                startAngle: -90
                sweepAngle: 360 * root.trim
            }
        }
    }

    SymbolImage {
        objectName: "completionEmblemSymbol"
        anchors.centerIn: parent
        name: root.symbol
        size: 25
        color: root.tint
        font.weight: Font.Bold
        scale: root.isRevealed ? 1 : 0.45
        opacity: root.isRevealed ? 1 : 0
        Behavior on scale { NumberAnimation { duration: root.revealDuration; easing.type: root.revealEasing; easing.overshoot: 0.8 } }
        Behavior on opacity { NumberAnimation { duration: root.revealDuration; easing.type: Easing.Linear } }
    }
}
