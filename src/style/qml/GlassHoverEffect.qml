import QtQuick
import Mirelune.Style

// Wraps interactive content: while the pointer is over it (and `enabled`), it grows by 0.3 % and
// brightens slightly. Under Reduce Motion it only brightens.
Item {
    id: root
    property bool effectEnabled: true
    default property alias content: holder.data
    readonly property bool isHovering: hover.hovered
    readonly property bool active: effectEnabled && isHovering
    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    HoverHandler { id: hover }

    Item {
        id: holder
        anchors.fill: parent
        scale: root.active && !AppTheme.reduceMotion ? 1.003 : 1
        Behavior on scale { MotionAnimation { motion: "hover" } }
    }
    Rectangle {
        anchors.fill: parent
        color: "white"
        opacity: root.active ? 0.018 : 0
        radius: 18
        Behavior on opacity { MotionAnimation { motion: "hover" } }
    }
}
