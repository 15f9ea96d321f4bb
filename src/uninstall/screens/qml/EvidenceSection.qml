import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets
import Mirelune.Uninstall

// A titled card of the evidence sheet; the default content goes below the title.
UninstallOutlinedBox {
    id: root
    property string title
    property string symbol
    default property alias content: body.data

    implicitHeight: column.implicitHeight + 2 * inset

    ColumnLayout {
        id: column
        x: root.inset
        y: root.inset
        width: root.width - 2 * root.inset
        spacing: 8
        RowLayout {
            spacing: 6
            SymbolImage {
                name: root.symbol
                size: TextStyle.headline + 2
                color: AppTheme.primaryText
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
            spacing: 10
        }
    }
}
