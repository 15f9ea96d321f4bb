import QtQuick
import QtQuick.Templates as T
import QtQuick.Layouts
import Mirelune.Style

// One sidebar row: the section's symbol, title and subtitle. The moving highlight is drawn by the sidebar.
T.AbstractButton {
    id: row
    property string sectionId
    property string title
    property string subtitle
    property string symbol
    property bool active: false
    property bool selected: false

    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: 54
    leftPadding: 13
    rightPadding: 13
    objectName: "sectionRow-" + sectionId
    hoverEnabled: true

    Accessible.role: Accessible.Button
    Accessible.name: title + "，" + subtitle
    Accessible.selected: selected

    contentItem: RowLayout {
        spacing: 12

        SymbolImage {
            id: icon
            name: row.symbol
            size: 19
            Layout.preferredWidth: 24
            // A small bounce whenever the row becomes active or inactive.
            SequentialAnimation on scale {
                id: bounce
                running: false
                NumberAnimation { to: 1.18; duration: 110; easing.type: Easing.OutQuad }
                NumberAnimation { to: 1; duration: 180; easing.type: Easing.OutBack }
            }
        }
        ColumnLayout {
            spacing: 2
            Layout.fillWidth: true
            Text {
                text: row.title
                textFormat: Text.PlainText
                color: AppTheme.primaryText
                font.pixelSize: 14
                font.weight: Font.DemiBold
            }
            Text {
                text: row.subtitle
                textFormat: Text.PlainText
                color: row.active ? AppTheme.secondaryText : AppTheme.tertiaryText
                font.pixelSize: 11
            }
        }
    }
    background: null

    onActiveChanged: if (!AppTheme.reduceMotion) bounce.restart()

    FocusRing { radius: 16 }
    HoverHandler { cursorShape: Qt.PointingHandCursor }
}
