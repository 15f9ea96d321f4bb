import QtQuick
import Mirelune.Style
import Mirelune.Health

// A recent series drawn as a glowing line that draws itself from left to right each time it appears
// (at once under Reduce Motion). Fills the space it is given.
Item {
    id: root
    property var values: []
    property color tint: AppTheme.accent
    property real lineWidth: 2
    property real drawProgress: 0
    readonly property bool reduceMotion: AppTheme.reduceMotion
    readonly property var points: MenuPanelGeometry.sparklinePath(values, width, height, drawProgress)

    Accessible.ignored: true

    // Draws the line again from its start.
    function appear() {
        drawing.stop()
        drawProgress = reduceMotion ? 1 : 0
        drawing.start()
    }

    Component.onCompleted: appear()

    SequentialAnimation {
        id: drawing
        PauseAnimation { duration: root.reduceMotion ? 0 : 120 }
        NumberAnimation {
            target: root
            property: "drawProgress"
            to: 1
            duration: root.reduceMotion ? 10 : AppTheme.motions.chartDraw.duration
            easing.type: root.reduceMotion ? Easing.Linear : AppTheme.motions.chartDraw.easing
        }
    }

    StrokedPolyline {
        anchors.fill: parent
        anchors.margins: -overhang
        strokeColor: Qt.alpha(root.tint, 0.14)
        strokeWidth: root.lineWidth + 10
        points: root.points
    }
    StrokedPolyline {
        anchors.fill: parent
        anchors.margins: -overhang
        strokeColor: root.tint
        strokeWidth: root.lineWidth
        points: root.points
    }
}
