import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Health

// The panel's footer: how sampling runs, and the way into the full application.
Item {
    id: root
    required property MenuBarPanelPresenter presenter
    signal openRequested()

    implicitHeight: 34

    Rectangle {
        width: parent.width
        height: 1
        color: Qt.rgba(1, 1, 1, 0.10)
    }
    RowLayout {
        anchors.fill: parent
        anchors.topMargin: 10
        Row {
            spacing: 5
            Layout.fillWidth: true
            readonly property color stateColor: root.presenter.autoRefresh ? AppTheme.healthy : AppTheme.warning
            SymbolImage {
                name: "circle.fill"
                size: 8
                color: parent.stateColor
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                objectName: "monitorStatus"
                text: root.presenter.monitorStatusTitle
                textFormat: Text.PlainText
                color: parent.stateColor
                font.pixelSize: 11
            }
        }
        MenuPanelButton {
            objectName: "openFullAppButton"
            text: qsTr("打开完整应用  Ctrl+O")
            textColor: MenuPalette.primary
            font.weight: Font.Medium
            onClicked: root.openRequested()
        }
    }
}
