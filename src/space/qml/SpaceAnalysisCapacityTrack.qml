import QtQuick
import Mirelune.Space

// The drawn capacity bar: 14 points high, the slices left to right with a one-point gap, each at
// least two points wide, clipped to the rounded track so that what overflows on the right is cut.
// The text alternative beside it speaks for it.
Canvas {
    id: track
    // The colour and the drawn width of each slice, in bar order.
    property var colors: []
    property var widths: []

    implicitHeight: 14
    Accessible.ignored: true
    onWidthChanged: requestPaint()
    onWidthsChanged: requestPaint()
    onColorsChanged: requestPaint()

    onPaint: {
        const context = getContext("2d")
        context.reset()
        context.beginPath()
        context.roundedRect(0, 0, width, height, 4, 4)
        context.clip()
        let x = 0
        for (let index = 0; index < widths.length && index < colors.length; ++index) {
            context.fillStyle = colors[index]
            context.fillRect(x, 0, widths[index], height)
            x += widths[index] + 1
        }
    }
}
