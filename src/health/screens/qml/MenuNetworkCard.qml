import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Health

// The network card: whether the machine is connected, the rates up and down, and the interface with
// a sparkline of the recent throughput. Read as one element, its texts within it.
Item {
    id: root
    required property MenuBarPanelPresenter presenter
    readonly property alias sparkline: line

    implicitHeight: 110
    Accessible.role: Accessible.StaticText
    Accessible.name: [presenter.networkTitle, presenter.networkStatus, presenter.uploadText, presenter.downloadText,
                      presenter.networkInterfaceLine].join("，")

    MenuGlassSurface {
        anchors.fill: parent
        radius: 16
    }
    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 8
        RowLayout {
            spacing: 9
            Layout.fillWidth: true
            Rectangle {
                implicitWidth: 26
                implicitHeight: 26
                radius: 8
                color: Qt.alpha(AppTheme.accent, 0.12)
                SymbolImage {
                    objectName: "networkSymbol"
                    anchors.centerIn: parent
                    name: root.presenter.networkSymbol
                    size: 15
                    color: AppTheme.accent
                }
            }
            Text {
                objectName: "networkTitle"
                text: root.presenter.networkTitle
                textFormat: Text.PlainText
                color: MenuPalette.primary
                font.pixelSize: 12
                font.weight: Font.DemiBold
                elide: Text.ElideRight
                Layout.fillWidth: true
                Accessible.ignored: true
            }
            Text {
                objectName: "networkStatus"
                text: root.presenter.networkStatus
                textFormat: Text.PlainText
                color: root.presenter.networkConnected ? AppTheme.healthy : AppTheme.warning
                font.pixelSize: 11
                font.weight: Font.DemiBold
                Accessible.ignored: true
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Text {
                objectName: "uploadRate"
                text: root.presenter.uploadText
                textFormat: Text.PlainText
                color: MenuPalette.primary
                font.pixelSize: 11
                Layout.fillWidth: true
                Accessible.ignored: true
            }
            Text {
                objectName: "downloadRate"
                text: root.presenter.downloadText
                textFormat: Text.PlainText
                color: MenuPalette.primary
                font.pixelSize: 11
                Accessible.ignored: true
            }
        }
        RowLayout {
            spacing: 6
            Layout.fillWidth: true
            Text {
                objectName: "networkInterface"
                text: root.presenter.networkInterfaceLine
                textFormat: Text.PlainText
                color: MenuPalette.secondary
                font.pixelSize: 10
                elide: Text.ElideRight
                Layout.maximumWidth: 110
                Accessible.ignored: true
            }
            MenuSparkline {
                id: line
                objectName: "networkSparkline"
                values: root.presenter.networkTrend
                tint: AppTheme.accent
                lineWidth: 1.8
                Layout.fillWidth: true
                Layout.preferredHeight: 20
            }
        }
        Item { Layout.fillHeight: true }
    }
}
