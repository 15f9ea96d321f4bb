import QtQuick
import QtQuick.Controls.Basic
import Mirelune.Style

// A borderless button showing only a symbol; assistive technology reads its own name and hint. A
// click focuses it as Tab does, so that what it opens gives the focus back to it when it closes.
AbstractButton {
    id: button
    property string symbol
    property string accessibleName
    property string accessibleHint

    implicitWidth: 28
    implicitHeight: 28
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.description: accessibleHint

    contentItem: SymbolImage {
        name: button.symbol
        size: 16
        color: button.hovered ? AppTheme.primaryText : AppTheme.accent
        Accessible.ignored: true
    }
    background: null
    FocusRing { radius: 6 }
}
