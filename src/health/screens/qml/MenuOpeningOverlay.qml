import QtQuick
import Mirelune.Style

// The light sweep played each time the panel opens: as `isPresented` turns true the dim lifts while a
// band and a bright line cross from beyond the leading edge past the trailing edge, fading out.
// Never takes input.
Item {
    id: root
    property bool isPresented: false
    property bool reduceMotion: false
    readonly property real sweepOffset: isPresented ? width + 116 : -116
    readonly property real sweepOpacity: isPresented ? 0 : 1

    enabled: false
    Accessible.ignored: true

    component SweepAnimation: NumberAnimation {
        duration: root.reduceMotion ? 10 : 280
        easing.type: root.reduceMotion ? Easing.Linear : Easing.OutQuad
    }

    Rectangle {
        objectName: "openingWash"
        anchors.fill: parent
        color: AppTheme.obsidian
        opacity: root.isPresented ? 0 : 0.16
        Behavior on opacity { SweepAnimation {} }
    }
    Rectangle {
        objectName: "openingBand"
        width: 116
        height: parent.height
        x: root.sweepOffset
        opacity: root.sweepOpacity
        Behavior on x { SweepAnimation {} }
        Behavior on opacity { SweepAnimation {} }
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 1 / 3; color: Qt.alpha(AppTheme.accent, 0.11) }
            GradientStop { position: 2 / 3; color: Qt.alpha(AppTheme.violet, 0.08) }
            GradientStop { position: 1; color: "transparent" }
        }
    }
    Rectangle {
        objectName: "openingLine"
        width: 116
        height: 2
        radius: 1
        x: root.sweepOffset
        y: 1
        opacity: root.sweepOpacity
        Behavior on x { SweepAnimation {} }
        Behavior on opacity { SweepAnimation {} }
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 1 / 3; color: Qt.alpha(AppTheme.accent, 0.88) }
            GradientStop { position: 2 / 3; color: Qt.alpha(AppTheme.violet, 0.55) }
            GradientStop { position: 1; color: "transparent" }
        }
    }
}
