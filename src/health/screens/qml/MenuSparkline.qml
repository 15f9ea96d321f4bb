import QtQuick
import Mirelune.Style
import Mirelune.Health

// A recent series drawn as a glowing line that draws itself from left to right each time it appears
// (at once under Reduce Motion). Fills the space it is given: the points lie `glowReach` in from every
// side, so the glow and the round caps of a point at the top, the bottom or either end stay within the
// item, whatever the series.
Item {
    id: root
    property var values: []
    property color tint: AppTheme.accent
    property real lineWidth: 2
    property real drawProgress: 0
    readonly property bool reduceMotion: AppTheme.reduceMotion
    readonly property real glowReach: (lineWidth + 10) / 2
    readonly property var points: MenuPanelGeometry.sparklinePath(values, Math.max(0, width - 2 * glowReach),
                                                                  Math.max(0, height - 2 * glowReach), drawProgress)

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

    // The area the points are given in.
    Item {
        id: lineArea
        objectName: "sparklineArea"
        anchors.fill: parent
        anchors.margins: root.glowReach
    }
    StrokedPolyline {
        anchors.fill: lineArea
        anchors.margins: -overhang
        strokeColor: Qt.alpha(root.tint, 0.14)
        strokeWidth: root.lineWidth + 10
        points: root.points
    }
    StrokedPolyline {
        anchors.fill: lineArea
        anchors.margins: -overhang
        strokeColor: root.tint
        strokeWidth: root.lineWidth
        points: root.points
    }
}
