import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Health

// The dashboard page's header: the title, when the last sample was taken, the sampling pace and the
// button that takes one extra sample.
RowLayout {
    id: header
    required property DashboardPagePresenter presenter

    spacing: 24

    ColumnLayout {
        Layout.alignment: Qt.AlignTop
        Layout.fillWidth: true
        spacing: 4
        Text {
            text: qsTr("本机状态")
            textFormat: Text.PlainText
            color: AppTheme.primaryText
            font.pixelSize: 26
            font.bold: true
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            objectName: "statusLine"
            Layout.fillWidth: true
            text: header.presenter.statusLine
            textFormat: Text.PlainText
            color: AppTheme.secondaryText
            font.pixelSize: 11
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Text {
            objectName: "cadenceLine"
            Layout.fillWidth: true
            text: header.presenter.cadenceLine
            textFormat: Text.PlainText
            color: AppTheme.secondaryText
            font.pixelSize: 10
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: qsTr("采样节奏说明")
            Accessible.description: header.presenter.cadenceAccessibleValue
        }
    }

    Button {
        id: refreshButton
        objectName: "refreshButton"
        Layout.alignment: Qt.AlignTop
        Layout.leftMargin: 0
        enabled: !header.presenter.isSampling
        text: qsTr("立即刷新")
        padding: 8
        leftPadding: 12
        rightPadding: 14
        Accessible.name: qsTr("立即刷新本机指标")
        Accessible.description: qsTr("%1。只读取系统指标，不扫描目录、不修改任何文件")
                                    .arg(header.presenter.refreshAccessibleValue)
        onClicked: header.presenter.refresh()

        contentItem: RowLayout {
            spacing: 6
            opacity: refreshButton.enabled ? (refreshButton.pressed ? 0.7 : 1) : 0.45
            SymbolImage {
                name: "arrow.clockwise"
                size: 14
                color: AppTheme.primaryText
            }
            Text {
                text: refreshButton.text
                textFormat: Text.PlainText
                color: AppTheme.primaryText
                font.pixelSize: 13
            }
        }
        background: Rectangle {
            radius: 7
            color: refreshButton.hovered ? Qt.rgba(1, 1, 1, 0.14) : Qt.rgba(1, 1, 1, 0.08)
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.18)
            FocusRing { control: refreshButton }
        }
    }
}
