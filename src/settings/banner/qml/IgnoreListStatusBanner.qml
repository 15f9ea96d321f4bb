import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.IgnoreBanner

// The strip above an ignore-aware result list that says what the exact-match ignore list does to
// the list below it: still loading, unavailable (selection and execution paused) or ready with the
// number of items it hides. The host passes the list's load state ("loading", "ready", "failed"), the
// failure message and the count; the one button, enabled in every state, reports `manageAction` so
// that the host can lead to the ignore list in the settings. Reads no store and changes nothing.
Rectangle {
    id: root
    property string loadState: "loading"
    property string failureMessage
    property real ignoredCount: 0
    signal manageAction()

    readonly property color toneColor: presenter.tone === "danger" ? AppTheme.danger
                                     : presenter.tone === "warning" ? AppTheme.warning : AppTheme.accent

    implicitHeight: row.implicitHeight + 32
    radius: 11
    color: Qt.alpha(toneColor, 0.09)
    Accessible.role: Accessible.Grouping
    Accessible.name: presenter.title

    IgnoreListStatusBannerPresenter {
        id: presenter
        loadState: root.loadState
        failureMessage: root.failureMessage
        ignoredCount: root.ignoredCount
    }

    RowLayout {
        id: row
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 16

        SymbolImage {
            objectName: "bannerSymbol"
            Layout.alignment: Qt.AlignTop
            name: presenter.symbol
            size: 20
            color: root.toneColor
            Accessible.ignored: true
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 4
            Text {
                objectName: "bannerTitle"
                Layout.fillWidth: true
                text: presenter.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: AppTheme.primaryText
                font.pixelSize: 14
                font.weight: Font.DemiBold
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Text {
                objectName: "bannerMessage"
                Layout.fillWidth: true
                text: presenter.message
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: AppTheme.secondaryText
                font.pixelSize: 11
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
        Button {
            id: manageButton
            objectName: "manageIgnoreListButton"
            Layout.alignment: Qt.AlignTop
            Layout.leftMargin: 16
            implicitHeight: 30
            leftPadding: 12
            rightPadding: 12
            focusPolicy: Qt.TabFocus
            text: qsTr("管理忽略列表")
            Accessible.name: qsTr("打开设置中的忽略列表")
            onClicked: root.manageAction()

            FocusRing { radius: 10 }
            contentItem: RowLayout {
                spacing: 5
                SymbolImage {
                    name: "list.bullet.rectangle"
                    size: 14
                    color: AppTheme.accent
                }
                Text {
                    text: manageButton.text
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    color: AppTheme.primaryText
                    Accessible.ignored: true
                }
            }
            background: Rectangle {
                radius: 8
                color: manageButton.down ? Qt.rgba(1, 1, 1, 0.14) : Qt.rgba(1, 1, 1, 0.08)
                border.width: 1
                border.color: Qt.rgba(1, 1, 1, manageButton.hovered ? 0.28 : 0.16)
            }
        }
    }
}
