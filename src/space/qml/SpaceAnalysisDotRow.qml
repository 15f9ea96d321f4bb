import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Space

// One category line of a space-analysis card: a dot, the category's name and its figures at the
// trailing edge, read as one element.
RowLayout {
    id: row
    property string name
    property string value
    // A smaller figure after the value; none when empty.
    property string detail
    property string accessibleName
    property string accessibleValue

    Layout.fillWidth: true
    spacing: 8
    Accessible.role: Accessible.StaticText
    Accessible.name: accessibleName
    Accessible.description: accessibleValue

    Rectangle {
        implicitWidth: 8
        implicitHeight: 8
        radius: 4
        color: Qt.alpha(AppTheme.accent, 0.8)
        Accessible.ignored: true
    }
    Text {
        text: row.name
        textFormat: Text.PlainText
        color: AppTheme.primaryText
        font.pixelSize: 13
        Accessible.ignored: true
    }
    Item { Layout.fillWidth: true; Layout.minimumWidth: 8 }
    Text {
        objectName: "rowValue"
        text: row.value
        textFormat: Text.PlainText
        color: AppTheme.primaryText
        font.pixelSize: 13
        Accessible.ignored: true
    }
    Text {
        visible: row.detail !== ""
        text: row.detail
        textFormat: Text.PlainText
        color: AppTheme.secondaryText
        font.pixelSize: 11
        Accessible.ignored: true
    }
}
