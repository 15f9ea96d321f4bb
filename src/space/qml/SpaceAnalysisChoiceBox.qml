import QtQuick
import QtQuick.Controls.Basic
import Mirelune.Style
import Mirelune.Space

// A drop-down picker over options ({value, title}) showing the option whose value is `chosenValue`.
// Choosing one emits `picked` with its value; the owner writes it where it belongs.
ComboBox {
    id: box
    property var options: []
    property var chosenValue
    property string accessibleName
    property string accessibleValue
    signal picked(var value)

    model: options
    textRole: "title"
    valueRole: "value"
    currentIndex: options.findIndex(option => option.value === chosenValue)
    implicitHeight: 28
    focusPolicy: Qt.TabFocus
    font.pixelSize: 12
    Accessible.role: Accessible.ComboBox
    Accessible.name: accessibleName
    Accessible.description: accessibleValue
    onActivated: index => {
        currentIndex = Qt.binding(() => box.options.findIndex(option => option.value === box.chosenValue))
        box.picked(box.options[index].value)
    }

    indicator: SymbolImage {
        x: box.width - width - 8
        y: (box.height - height) / 2
        name: "chevron.down"
        size: 14
        color: AppTheme.secondaryText
    }
    contentItem: Text {
        leftPadding: 10
        rightPadding: box.indicator.width + 6
        text: box.displayText
        textFormat: Text.PlainText
        color: AppTheme.primaryText
        font: box.font
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    background: Rectangle {
        radius: 8
        color: box.hovered ? Qt.rgba(1, 1, 1, 0.10) : Qt.rgba(1, 1, 1, 0.06)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.12)
        FocusRing { radius: 8; control: box }
    }
}
