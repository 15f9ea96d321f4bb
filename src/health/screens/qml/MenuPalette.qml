pragma Singleton
import QtQuick

// The menu-bar panel's own three colours.
QtObject {
    readonly property color primary: "white"
    readonly property color secondary: Qt.rgba(1, 1, 1, 0.68)
    readonly property color solidFallback: Qt.rgba(0.10, 0.07, 0.18, 0.97)
}
