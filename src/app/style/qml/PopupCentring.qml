import QtQuick
import QtQuick.Templates as T

// Centres the popup `target` in its parent on whole pixels. Half-pixel positions would put the
// popup's text on different pixel rows on Qt Quick's two backends (the software backend rounds a
// glyph run's place after adding its offset inside the item, the default renderer before), and blur
// its frame lines. Declare one inside the popup, in place of centring it with anchors.
QtObject {
    id: centring
    required property T.Popup target
    readonly property Item area: target.parent

    readonly property Binding horizontal: Binding {
        target: centring.target
        property: "x"
        value: Math.round(((centring.area ? centring.area.width : 0) - centring.target.width) / 2)
    }
    readonly property Binding vertical: Binding {
        target: centring.target
        property: "y"
        value: Math.round(((centring.area ? centring.area.height : 0) - centring.target.height) / 2)
    }
}
