import QtQuick
import QtQuick.Layouts

// The thin line between the controls of one settings card.
Rectangle {
    Layout.fillWidth: true
    implicitHeight: 1
    color: Qt.rgba(1, 1, 1, 0.12)
}
