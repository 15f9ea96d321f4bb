import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Health

// The processor card: the sustained-load state, the load now and its sparkline of the last minute.
// Read as one element, its texts within it.
Item {
    id: root
    required property MenuBarPanelPresenter presenter
    readonly property alias sparkline: line

    implicitHeight: 128
    Accessible.role: Accessible.StaticText
    Accessible.name: [qsTr("处理器实时负载"), presenter.sustainedLoadTitle, presenter.processorLoadText, qsTr("过去 60 秒")]
                     .join("，")

    MenuGlassSurface {
        anchors.fill: parent
        radius: 16
    }
    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 13
        spacing: 5
        RowLayout {
            Layout.fillWidth: true
            Text {
                text: qsTr("处理器实时负载")
                textFormat: Text.PlainText
                color: MenuPalette.secondary
                font.pixelSize: 12
                font.weight: Font.Medium
                Layout.fillWidth: true
                Accessible.ignored: true
            }
            Row {
                spacing: 4
                readonly property color stateColor: root.presenter.sustainedLoadIsHigh ? AppTheme.warning : AppTheme.healthy
                SymbolImage {
                    name: "circle.fill"
                    size: 8
                    color: parent.stateColor
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    objectName: "sustainedLoadTitle"
                    text: root.presenter.sustainedLoadTitle
                    textFormat: Text.PlainText
                    color: parent.stateColor
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                    Accessible.ignored: true
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            MenuCountingText {
                objectName: "processorLoad"
                text: root.presenter.processorLoadText
                font.pixelSize: 38
                Layout.fillWidth: true
                Accessible.ignored: true
            }
            Text {
                text: qsTr("过去 60 秒")
                textFormat: Text.PlainText
                color: MenuPalette.secondary
                font.pixelSize: 11
                Layout.alignment: Qt.AlignBaseline
                Accessible.ignored: true
            }
        }
        MenuSparkline {
            id: line
            objectName: "processorSparkline"
            values: root.presenter.processorTrend
            tint: AppTheme.accent
            lineWidth: 2.4
            Layout.fillWidth: true
            // What the texts above leave of the card, inside its margins.
            Layout.fillHeight: true
        }
    }
}
