import QtQuick
import QtQuick.Layouts
import Mirelune.Style

// A page whose screen is not in place yet: the section's title on a card.
Item {
    id: page
    property string title
    objectName: "placeholderPage"

    CardSurface {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 32
        ColumnLayout {
            spacing: 6
            Text {
                text: page.title
                textFormat: Text.PlainText
                color: AppTheme.primaryText
                font.pixelSize: 26
                font.weight: Font.Bold
            }
        }
    }
}
