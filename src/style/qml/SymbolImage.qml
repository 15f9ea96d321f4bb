import QtQuick
import Mirelune.Style

// A symbol drawn from the icon font; `name` is a symbol name of the Symbols table.
Text {
    property string name
    property real size: 17
    font.family: Symbols.fontFamily
    font.pixelSize: size
    text: Symbols.glyph(name)
    textFormat: Text.PlainText
    color: AppTheme.accent
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    Accessible.ignored: true
}
