import QtQuick
import Mirelune.Style
import Mirelune.Health

// A number text that rolls its new value in from below when it changes (a 0.01 s step under Reduce
// Motion).
Text {
    id: root
    property real rollOffset: 0

    textFormat: Text.PlainText
    color: MenuPalette.primary
    font.weight: Font.Medium
    transform: Translate { y: root.rollOffset }

    onTextChanged: rolling.restart()

    ParallelAnimation {
        id: rolling
        NumberAnimation {
            target: root
            property: "rollOffset"
            from: 6
            to: 0
            duration: AppTheme.reduceMotion ? 10 : 220
            easing.type: AppTheme.reduceMotion ? Easing.Linear : Easing.OutCubic
        }
        NumberAnimation {
            target: root
            property: "opacity"
            from: 0.35
            to: 1
            duration: AppTheme.reduceMotion ? 10 : 220
        }
    }
}
