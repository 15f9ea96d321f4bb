import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts

// The detail part of a space-analysis card: a scrolling column between 140 and 420 points high.
ScrollView {
    id: scroll
    default property alias content: column.data

    objectName: "detailSection"
    Layout.fillWidth: true
    implicitHeight: Math.max(140, Math.min(420, column.implicitHeight))
    contentWidth: availableWidth
    contentHeight: column.implicitHeight
    ScrollBar.vertical.policy: ScrollBar.AlwaysOn
    clip: true
    rightPadding: 14
    Accessible.role: Accessible.Grouping

    ColumnLayout {
        id: column
        width: scroll.availableWidth
        spacing: 16
    }
}
