import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Health

// The panel's header: the brand mark, the headline with the health word, and the score badge.
RowLayout {
    id: root
    required property MenuBarPanelPresenter presenter
    property url brandMarkSource

    spacing: 16
    implicitHeight: 62

    Image {
        source: root.brandMarkSource
        sourceSize: Qt.size(80, 80)
        smooth: true
        mipmap: true
        visible: root.brandMarkSource.toString() !== ""
        Layout.preferredWidth: 40
        Layout.preferredHeight: 40
        Accessible.ignored: true
    }
    ColumnLayout {
        spacing: 5
        Layout.fillWidth: true
        Text {
            text: qsTr("本机状态 · 实时数据")
            textFormat: Text.PlainText
            color: MenuPalette.secondary
            font.pixelSize: 12
            font.weight: Font.Medium
        }
        Text {
            objectName: "panelHeadline"
            text: root.presenter.headline
            textFormat: Text.PlainText
            color: MenuPalette.primary
            font.pixelSize: 34
            font.weight: Font.Medium
            maximumLineCount: 1
            elide: Text.ElideRight
            Layout.fillWidth: true
            Accessible.role: Accessible.Heading
        }
    }
    Item {
        objectName: "scoreBadge"
        Layout.preferredWidth: 62
        Layout.preferredHeight: 62
        Layout.leftMargin: 12
        Accessible.role: Accessible.StaticText
        Accessible.name: root.presenter.scoreAccessibleLabel
        Accessible.description: root.presenter.scoreBasis

        MenuGlassSurface {
            anchors.fill: parent
            radius: 17
        }
        Column {
            anchors.centerIn: parent
            spacing: 2
            MenuCountingText {
                objectName: "scoreValue"
                anchors.horizontalCenter: parent.horizontalCenter
                text: String(root.presenter.healthScore)
                font.pixelSize: 26
                font.weight: Font.Bold
                Accessible.ignored: true
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("健康评分")
                textFormat: Text.PlainText
                color: MenuPalette.secondary
                font.pixelSize: 10
                Accessible.ignored: true
            }
        }
    }
}
