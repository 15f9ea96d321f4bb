import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets

// One titled block of the inspector on a recessed rounded surface.
Rectangle {
    id: root
    property string title
    property string symbol
    default property alias content: body.data

    Layout.fillWidth: true
    implicitHeight: column.implicitHeight + 32
    radius: 11
    color: AppTheme.reduceTransparency ? AppTheme.cardSurface : AppTheme.recessedSurface

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 16
        spacing: 8
        RowLayout {
            spacing: 6
            SymbolImage {
                name: root.symbol
                size: 16
                color: AppTheme.accent
            }
            Text {
                text: root.title
                textFormat: Text.PlainText
                color: AppTheme.primaryText
                font.pixelSize: TextStyle.headline
                font.weight: Font.DemiBold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
        }
        ColumnLayout {
            id: body
            Layout.fillWidth: true
            spacing: 8
        }
    }
}
