pragma Singleton
import QtQuick
import Mirelune.Style

// The palette, the named motions and the accessibility switches of the style kit.
QtObject {
    readonly property color accent: Qt.rgba(0.44, 0.91, 0.95, 1)
    readonly property color violet: Qt.rgba(0.53, 0.46, 1.0, 1)
    readonly property color healthy: Qt.rgba(0.33, 0.90, 0.65, 1)
    readonly property color warning: Qt.rgba(0.95, 0.79, 0.44, 1)
    readonly property color danger: Qt.rgba(1.0, 0.51, 0.56, 1)
    // The system indigo of the dark appearance.
    readonly property color indigo: Qt.rgba(0.37, 0.36, 0.90, 1)
    readonly property color obsidian: Qt.rgba(0.025, 0.035, 0.09, 1)
    readonly property color cardSurface: Qt.rgba(0.105, 0.085, 0.18, 0.96)
    readonly property color recessedSurface: Qt.rgba(1, 1, 1, 0.065)
    // The card colour laid on the darkest base, fully opaque: the face of sheets and dialogs, which
    // nothing behind them shows through.
    readonly property color overlaySurface: Qt.rgba(0.105 * 0.96 + 0.025 * 0.04, 0.085 * 0.96 + 0.035 * 0.04,
                                                    0.18 * 0.96 + 0.09 * 0.04, 1)
    // The translucent fill that stands in for the system's ultra-thin material.
    readonly property color ultraThinMaterial: Qt.rgba(0.16, 0.15, 0.26, 0.55)
    // The same material under the text of an overlay that stands over a screen (the first-run
    // guide): laid on the darkest base and opaque, so that it looks as it does over a dark screen and
    // nothing of any screen below can be read through it.
    readonly property color overlayMaterial: Qt.rgba(
        ultraThinMaterial.r * ultraThinMaterial.a + obsidian.r * (1 - ultraThinMaterial.a),
        ultraThinMaterial.g * ultraThinMaterial.a + obsidian.g * (1 - ultraThinMaterial.a),
        ultraThinMaterial.b * ultraThinMaterial.a + obsidian.b * (1 - ultraThinMaterial.a), 1)

    // The sheen laid over every glass surface, top-leading to bottom-trailing.
    readonly property var glassWashStops: [
        { position: 0.0, color: Qt.rgba(1, 1, 1, 0.15) },
        { position: 1 / 3, color: Qt.rgba(0.48, 0.34, 0.76, 0.09) },
        { position: 2 / 3, color: Qt.rgba(0.20, 0.72, 0.85, 0.035) },
        { position: 1.0, color: Qt.rgba(0, 0, 0, 0.08) }
    ]

    // Qt's own dialogs drawn inside a window (the plan export's save panel) take these.
    readonly property color dialogSurface: Qt.rgba(0.105, 0.085, 0.18, 1)
    readonly property color dialogRaisedSurface: Qt.rgba(0.15, 0.13, 0.25, 1)
    readonly property color dialogControl: Qt.rgba(0.22, 0.19, 0.34, 1)
    readonly property color dialogEdge: Qt.rgba(1, 1, 1, 0.14)

    readonly property color primaryText: "white"
    readonly property color secondaryText: Qt.rgba(1, 1, 1, 0.62)
    readonly property color tertiaryText: Qt.rgba(1, 1, 1, 0.38)
    // A disabled control of every style is dimmed to this opacity, and a button drops its accent fill
    // for the plain plate: nothing disabled looks ready to press.
    readonly property real disabledOpacity: 0.45
    readonly property color buttonPlate: Qt.rgba(1, 1, 1, 0.08)
    readonly property color buttonPlatePressed: Qt.rgba(1, 1, 1, 0.14)

    readonly property bool reduceMotion: AccessibilityPreferences.reduceMotion
    readonly property bool reduceTransparency: AccessibilityPreferences.reduceTransparency

    // The shared animations. Springs are drawn as eased curves of the same settling time.
    readonly property var motions: ({
        selection: { duration: 300, easing: Easing.OutCubic },
        sectionSweep: { duration: 320, easing: Easing.OutQuad },
        chartDraw: { duration: 560, easing: Easing.OutQuad },
        hover: { duration: 160, easing: Easing.OutQuad },
        scanReveal: { duration: 420, easing: Easing.OutCubic },
        completion: { duration: 480, easing: Easing.OutBack }
    })

    function motionDuration(name) {
        return reduceMotion ? 10 : motions[name].duration
    }
    function motionEasing(name) {
        return reduceMotion ? Easing.Linear : motions[name].easing
    }

    // The top margin that puts `follower`'s first baseline on `lead`'s, both aligned to the top of
    // their row, rounded to a whole pixel. Aligned by their baselines, texts of different sizes would
    // stand at fractional positions, which Qt Quick's two backends round to different pixel rows.
    function baselineMargin(lead, follower) {
        return Math.round(lead.baselineOffset - follower.baselineOffset)
    }

    // An SVG path of a rounded rectangle, for shapes that need gradients.
    function roundedRectPath(w, h, r) {
        const radius = Math.max(0, Math.min(r, w / 2, h / 2))
        return "M " + radius + " 0 H " + (w - radius)
            + " A " + radius + " " + radius + " 0 0 1 " + w + " " + radius
            + " V " + (h - radius)
            + " A " + radius + " " + radius + " 0 0 1 " + (w - radius) + " " + h
            + " H " + radius
            + " A " + radius + " " + radius + " 0 0 1 0 " + (h - radius)
            + " V " + radius
            + " A " + radius + " " + radius + " 0 0 1 " + radius + " 0 Z"
    }
}
