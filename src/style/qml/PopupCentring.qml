import QtQuick
import QtQuick.Templates as T

// Centres the popup `target` over `area` (its parent unless told), on whole pixels of the window.
// Half-pixel positions would put the popup's text on different pixel rows on Qt Quick's two
// backends (the software backend rounds a glyph run's place after adding its offset inside the item,
// the default renderer before), and blur its frame lines. Declare one inside the popup, in place of
// centring it with anchors. The place is measured again each time the popup is about to show: where
// the popup's parent lies in the window is no binding's dependency, and a page laid out after the
// popup was made has moved it since.
QtObject {
    id: centring
    required property T.Popup target
    property Item area: target.parent
    property int measurement: 0

    readonly property Connections showing: Connections {
        target: centring.target
        function onAboutToShow() { centring.measurement++ }
    }

    // The popup's corner in its parent's coordinates, whole in the window's.
    readonly property point corner: {
        centring.measurement
        const parent = centring.target.parent
        if (!centring.area || !parent)
            return Qt.point(0, 0)
        const middle = centring.area.mapToItem(null, centring.area.width / 2, centring.area.height / 2)
        return parent.mapFromItem(null, Math.round(middle.x - centring.target.width / 2),
                                  Math.round(middle.y - centring.target.height / 2))
    }

    readonly property Binding horizontal: Binding {
        target: centring.target
        property: "x"
        value: centring.corner.x
    }
    readonly property Binding vertical: Binding {
        target: centring.target
        property: "y"
        value: centring.corner.y
    }
}
