import QtQuick
import QtQuick.Controls.Basic
import Mirelune.Style
import Mirelune.Space

// A borderless text button of the results cards ("全部展开"); assistive technology reads its own
// name and hint.
AbstractButton {
    id: button
    property string accessibleName: text
    property string accessibleHint

    implicitWidth: label.implicitWidth + 12
    implicitHeight: label.implicitHeight + 8
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.description: accessibleHint

    contentItem: Text {
        id: label
        text: button.text
        textFormat: Text.PlainText
        color: button.hovered ? AppTheme.primaryText : AppTheme.accent
        font.pixelSize: 12
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        Accessible.ignored: true
    }
    background: null
    FocusRing { radius: 6 }
}
