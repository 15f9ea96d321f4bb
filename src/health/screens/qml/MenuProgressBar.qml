import QtQuick
import Mirelune.Style
import Mirelune.Health

// The thin bar of a metric card: a faint track and a tinted fill from the leading edge that never
// shrinks below a 2 % stub. A new value slides in over 0.24 s (at once under Reduce Motion); the fill
// moves in whole pixels, so a small change redraws the bar only as often as its edge moves.
Item {
    id: root
    property real value: 0
    property color tint: AppTheme.accent
    readonly property real fill: MenuPanelGeometry.barFill(value)
    property real shownFill: fill
    readonly property real drawnFill: width > 0 ? Math.round(shownFill * width) / width : shownFill

    implicitHeight: 5
    Behavior on shownFill {
        enabled: !AppTheme.reduceMotion
        NumberAnimation { duration: 240; easing.type: Easing.OutQuad }
    }

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Qt.rgba(1, 1, 1, 0.10)
    }
    // The fill's glow: the tint at 0.20, radius 5.
    Repeater {
        model: 3
        delegate: Rectangle {
            required property int index
            readonly property real spread: 5 * (index + 1) / 3
            x: -spread / 2
            y: -spread / 2
            width: root.width * root.drawnFill + spread
            height: root.height + spread
            radius: height / 2
            color: Qt.alpha(root.tint, 0.20 / 3)
        }
    }
    Rectangle {
        objectName: "menuProgressFill"
        width: parent.width
        height: parent.height
        radius: height / 2
        transform: Scale { origin.x: 0; xScale: root.drawnFill }
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: root.tint }
            GradientStop { position: 1; color: Qt.alpha(root.tint, 0.72) }
        }
    }
}
