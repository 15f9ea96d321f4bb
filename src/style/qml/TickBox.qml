import QtQuick
import QtQuick.Templates as T
import Mirelune.Style

// A tick box drawn with the style kit's symbols. Its owner keeps what is ticked: pressing the box (a
// click, Space while it has the focus, or assistive technology) only reports `clicked`, and the box
// shows `checkState` as the owner sets it. A partly ticked box (`tristate`) shows a dash and is read
// as mixed. Assistive technology reads it as a check box named by `Accessible.name`.
T.CheckBox {
    id: control
    property real symbolSize: 20

    implicitWidth: symbolSize + 4
    implicitHeight: symbolSize + 4
    padding: 0
    spacing: 0
    hoverEnabled: true
    opacity: enabled ? 1 : 0.4
    // The owner decides; the box never changes its own state.
    nextCheckState: function() { return control.checkState }
    // Qt Quick tells assistive technology only of ticks it makes itself; the owner's ticks are told
    // here, so that a screen reader that keeps what it was told hears every tick come and go.
    Accessible.checked: checkState === Qt.Checked
    Accessible.checkStateMixed: checkState === Qt.PartiallyChecked

    indicator: SymbolImage {
        x: (control.width - width) / 2
        y: (control.height - height) / 2
        name: control.checkState === Qt.Checked ? "checkmark.square.fill"
            : control.checkState === Qt.PartiallyChecked ? "minus.square.fill" : "square"
        size: control.symbolSize
        color: control.checkState === Qt.Unchecked ? AppTheme.secondaryText : AppTheme.accent
        scale: control.down ? 0.9 : 1
        Behavior on scale { MotionAnimation { motion: "hover" } }
    }
    contentItem: Item {}
    background: null

    FocusRing { radius: 7 }
}
