import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Mirelune.Style
import Mirelune.Space

// A segmented picker: a group of radio buttons, one per option ({value, title}), the current one
// checked, one Tab stop whose pick the arrow keys move. Picking an option (a click, Space, Return or
// an arrow key) emits `picked` with its value; the owner writes it where it belongs, and the checked
// option always follows the owner's `currentValue`.
Rectangle {
    id: picker
    property var options: []
    property var currentValue
    property string accessibleName
    property string accessibleHint
    signal picked(var value)

    implicitWidth: row.implicitWidth + 4
    implicitHeight: row.implicitHeight + 4
    radius: 9
    color: Qt.rgba(1, 1, 1, 0.06)
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.10)
    Accessible.role: Accessible.Grouping
    Accessible.name: accessibleName
    OptionGroup.enabled: true

    RowLayout {
        id: row
        x: 2
        y: 2
        spacing: 2
        Repeater {
            model: picker.options
            delegate: T.RadioButton {
                id: option
                required property var modelData
                required property int index
                objectName: picker.objectName + "_" + index
                // One option is current at a time: the one whose value the owner holds.
                readonly property bool current: modelData.value === picker.currentValue
                implicitWidth: label.implicitWidth + 24
                implicitHeight: 26
                hoverEnabled: true
                focusPolicy: Qt.TabFocus
                checked: current
                // `checked` follows the owner alone; a press never unchecks another option.
                autoExclusive: false
                Accessible.name: modelData.title
                Accessible.description: picker.accessibleHint
                onClicked: {
                    picker.picked(modelData.value)
                    // A press checks the option by itself; the owner's value decides from here on.
                    checked = Qt.binding(() => option.current)
                }

                background: Rectangle {
                    radius: 7
                    color: option.current ? Qt.alpha(AppTheme.accent, 0.22)
                                          : option.hovered ? Qt.rgba(1, 1, 1, 0.05) : "transparent"
                }
                contentItem: Text {
                    id: label
                    text: option.modelData.title
                    textFormat: Text.PlainText
                    color: option.current ? AppTheme.primaryText : AppTheme.secondaryText
                    font.pixelSize: 12
                    font.weight: option.current ? Font.DemiBold : Font.Normal
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    Accessible.ignored: true
                }
                indicator: null
                FocusRing { radius: 7 }
            }
        }
    }
}
