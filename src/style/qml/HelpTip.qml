import QtQuick
import QtQuick.Controls.Basic
import Mirelune.Style

// The help text of the control it is placed in, shown as the control's tooltip once the pointer has
// rested on the control for `delay` ms. An overlay that opens over the screen hides it until the
// pointer comes to the control again, so a tip never covers the sheet or dialog its control opened.
Item {
    id: tip
    property string text
    property int delay: 600
    readonly property Item control: parent
    // The overlay count when the pointer came to the control; -1 while it is elsewhere.
    property int hoverSince: -1

    visible: false

    function follow() { hoverSince = control && control.hovered ? OverlayState.openings : -1 }
    Component.onCompleted: follow()
    Connections {
        target: tip.control
        function onHoveredChanged() { tip.follow() }
    }

    Binding { target: tip.control; property: "hoverEnabled"; value: true }
    Binding { target: tip.control ? tip.control.ToolTip : null; property: "text"; value: tip.text }
    Binding { target: tip.control ? tip.control.ToolTip : null; property: "delay"; value: tip.delay }
    Binding {
        target: tip.control ? tip.control.ToolTip : null
        property: "visible"
        value: tip.text !== "" && tip.hoverSince >= 0 && tip.hoverSince === OverlayState.openings
    }
}
