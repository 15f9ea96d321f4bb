import QtQuick
import QtQuick.Layouts
import Mirelune.Style

// A wrapped caption line of a space-analysis card; read with its own name and value when given,
// else as its text.
Text {
    id: note
    property string accessibleName: text
    property string accessibleValue

    Layout.fillWidth: true
    textFormat: Text.PlainText
    color: AppTheme.secondaryText
    font.pixelSize: 11
    wrapMode: Text.Wrap
    Accessible.role: Accessible.StaticText
    Accessible.name: accessibleName
    Accessible.description: accessibleValue
}
