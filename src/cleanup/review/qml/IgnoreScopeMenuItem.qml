import QtQuick
import QtQuick.Controls.Basic
import Mirelune.Style
import Mirelune.Cleanup.Widgets

// One plain item of the action bar's ignore menu, drawn for the dark sheet.
MenuItem {
    id: item
    implicitHeight: 32
    leftPadding: 12
    rightPadding: 12
    contentItem: Text {
        text: item.text
        textFormat: Text.PlainText
        color: AppTheme.primaryText
        font.pixelSize: TextStyle.body
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        radius: 6
        color: item.highlighted ? Qt.alpha(AppTheme.accent, 0.2) : "transparent"
    }
}
