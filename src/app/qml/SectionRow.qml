import QtQuick
import QtQuick.Layouts
import Mirelune.Style

// One sidebar row: the section's symbol, title and subtitle. The moving highlight is drawn by the sidebar.
Item {
    id: row
    property string sectionId
    property string title
    property string subtitle
    property string symbol
    property bool active: false
    property bool selected: false
    signal clicked()

    implicitHeight: 54
    objectName: "sectionRow-" + sectionId

    Accessible.role: Accessible.Button
    Accessible.name: title + "，" + subtitle
    Accessible.selected: selected
    Accessible.onPressAction: row.clicked()

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 13
        anchors.rightMargin: 13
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

    onActiveChanged: if (!AppTheme.reduceMotion) bounce.restart()

    TapHandler { onTapped: row.clicked() }
    HoverHandler { cursorShape: Qt.PointingHandCursor }
}
