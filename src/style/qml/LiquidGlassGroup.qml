import QtQuick

// Groups glass surfaces that would blend into each other on the system glass; without it the content
// is shown unchanged.
Item {
    property real spacing: 0
    default property alias content: holder.data
    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height
    Item {
        id: holder
        anchors.fill: parent
    }
}
