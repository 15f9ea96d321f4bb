import QtQuick
import Mirelune.Style
import Mirelune.Health

// A number text that rolls its new value in from 6 px below, fading in from 0.35, when it changes; at
// once under Reduce Motion. The roll moves in whole pixels and the fade follows the same steps, so a
// change costs at most six redraws of the text and none once it has settled.
Text {
    id: root
    // 0 when a new value has just arrived, 1 once it has rolled in.
    property real rollProgress: 1
    readonly property int rollPixelsLeft: Math.round((1 - rollProgress) * 6)

    textFormat: Text.PlainText
    color: MenuPalette.primary
    font.weight: Font.Medium
    opacity: 1 - 0.65 * rollPixelsLeft / 6
    transform: Translate { y: root.rollPixelsLeft }

    onTextChanged: if (!AppTheme.reduceMotion) rolling.restart()

    NumberAnimation {
        id: rolling
        target: root
        property: "rollProgress"
        from: 0
        to: 1
        duration: 220
        easing.type: Easing.OutCubic
    }
}
