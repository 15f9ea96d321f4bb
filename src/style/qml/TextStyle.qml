pragma Singleton
import QtQuick

// The text sizes of every screen, named after the roles the screens give their texts.
QtObject {
    readonly property int largeTitle: 26
    readonly property int title2: 20
    readonly property int title3: 16
    readonly property int headline: 14
    readonly property int body: 13
    readonly property int callout: 12
    readonly property int caption: 11
    readonly property int caption2: 10
    readonly property string monospaceFamily: "monospace"
}
