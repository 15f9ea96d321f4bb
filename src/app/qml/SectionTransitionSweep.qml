import QtQuick
import Mirelune.Style

// A band of light that crosses the detail area once per section change, in the direction of travel
// through the sidebar: from the leading edge when `direction` is zero or positive, from the trailing
// edge otherwise. At `progress` 0 and 1 it lies just outside the area. Purely decorative.
Item {
    id: root
    property real progress: 0
    property real direction: 1
    readonly property real bandWidth: 190
    readonly property real travel: progress * (width + 2 * bandWidth)
    readonly property real bandOffset: direction >= 0 ? travel - bandWidth : width + bandWidth - travel

    Accessible.ignored: true
    visible: opacity > 0

    Rectangle {
        objectName: "sweepBand"
        x: root.bandOffset
        width: root.bandWidth
        height: root.height
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 1 / 3; color: Qt.alpha(AppTheme.accent, 0.08) }
            GradientStop { position: 2 / 3; color: Qt.alpha(AppTheme.violet, 0.065) }
            GradientStop { position: 1; color: "transparent" }
        }
    }
    Rectangle {
        x: root.bandOffset
        y: 2
        width: root.bandWidth
        height: 2
        radius: 1
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 1 / 3; color: Qt.alpha(AppTheme.accent, 0.85) }
            GradientStop { position: 2 / 3; color: Qt.alpha(AppTheme.violet, 0.5) }
            GradientStop { position: 1; color: "transparent" }
        }
    }
}
