import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Space

// A picker with its short label in front, as the large-file controls show them.
RowLayout {
    id: labelled
    property string label
    spacing: 6

    Text {
        text: labelled.label
        textFormat: Text.PlainText
        color: AppTheme.secondaryText
        font.pixelSize: 12
        Accessible.ignored: true
    }
}
