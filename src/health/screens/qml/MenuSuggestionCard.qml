import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Health

// The suggestion card: one maintenance suggestion, and the way to the cleanable items.
GlassHoverEffect {
    id: root
    required property MenuBarPanelPresenter presenter
    signal openRequested()

    implicitHeight: 108
    Accessible.role: Accessible.Grouping
    Accessible.name: presenter.suggestionTitle

    MenuGlassSurface {
        anchors.fill: parent
        radius: 18
        interactive: true
    }
    RowLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 14
        SymbolImage {
            name: "sparkles"
            size: 22
            color: AppTheme.accent
            Layout.preferredWidth: 34
            Layout.alignment: Qt.AlignTop
        }
        ColumnLayout {
            spacing: 5
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            Text {
                objectName: "suggestionTitle"
                text: root.presenter.suggestionTitle
                textFormat: Text.PlainText
                color: MenuPalette.primary
                font.pixelSize: 13
                font.weight: Font.DemiBold
                Accessible.role: Accessible.Heading
            }
            Text {
                objectName: "suggestionText"
                text: root.presenter.suggestionText
                textFormat: Text.PlainText
                color: MenuPalette.secondary
                font.pixelSize: 12
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
        }
        MenuPanelButton {
            objectName: "viewCleanableItemsButton"
            text: qsTr("查看可清理项目")
            hint: qsTr("在主窗口打开空间清理的可清理项目")
            filled: true
            textColor: AppTheme.obsidian
            Layout.alignment: Qt.AlignTop
            Layout.leftMargin: 8
            onClicked: root.openRequested()
        }
    }
}
