import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Health

// The external-drive card: how many drives are connected, and a way into the main window.
GlassHoverEffect {
    id: root
    required property MenuBarPanelPresenter presenter
    signal openRequested()

    implicitHeight: 72
    Accessible.role: Accessible.Grouping
    Accessible.name: qsTr("外置驱动器")

    MenuGlassSurface {
        anchors.fill: parent
        radius: 16
        interactive: true
    }
    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 12
        SymbolImage {
            name: "externaldrive"
            size: 20
            color: AppTheme.accent
            Layout.preferredWidth: 32
        }
        ColumnLayout {
            spacing: 3
            Layout.fillWidth: true
            Text {
                text: qsTr("外置驱动器")
                textFormat: Text.PlainText
                color: MenuPalette.primary
                font.pixelSize: 13
                font.weight: Font.DemiBold
                Accessible.role: Accessible.Heading
            }
            Text {
                objectName: "externalDriveDetail"
                text: root.presenter.externalDriveDetail
                textFormat: Text.PlainText
                color: MenuPalette.secondary
                font.pixelSize: 11
            }
        }
        MenuPanelButton {
            objectName: "viewDevicesButton"
            text: qsTr("查看设备 ›")
            hint: qsTr("在主窗口查看完整状态")
            onClicked: root.openRequested()
        }
    }
}
