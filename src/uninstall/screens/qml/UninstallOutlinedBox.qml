import QtQuick
import Mirelune.Style

// The outline that leftover rows, background-item rows and evidence sections share: the card fill
// with a hairline in the separator colour at 45 %, its content inset by `inset` on every side.
Rectangle {
    property real inset: 16

    radius: 11
    color: AppTheme.cardSurface
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.1 * 0.45)
}
