import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Settings

// The privacy page: five claims, each opening on a fact that makes it checkable and on how to check
// it. The page only explains: it requests no permission, opens nothing and changes nothing. "关闭"
// and Escape ask its presenter to end it through dismissRequested(); every presentation makes a
// new page, so that all cards start collapsed. The page fills a window of its own, which its title
// names; assistive technology reads the page's heading and texts inside that window.
Item {
    id: view
    signal dismissRequested()

    objectName: "privacyView"
    implicitWidth: 720
    implicitHeight: 560

    Shortcut {
        sequences: [StandardKey.Cancel]
        onActivated: view.dismissRequested()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Flickable {
            id: scroller
            objectName: "privacyScroller"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: width
            contentHeight: content.implicitHeight + 64
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {
                policy: ScrollBar.AlwaysOn
                visible: scroller.contentHeight > scroller.height
            }

            ColumnLayout {
                id: content
                x: 32
                y: 32
                width: Math.min(scroller.width - 64, 820)
                spacing: 24

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 4
                    Text {
                        objectName: "privacyTitle"
                        text: qsTr("隐私说明")
                        textFormat: Text.PlainText
                        color: AppTheme.primaryText
                        font.pixelSize: 26
                        font.weight: Font.Bold
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Text {
                        Layout.fillWidth: true
                        text: qsTr("每一条声明都对应一个可以自行验证的事实。本页只作说明，不会申请任何权限。")
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: AppTheme.secondaryText
                        font.pixelSize: 12
                    }
                }

                Repeater {
                    objectName: "privacyClaims"
                    model: PrivacyScreen.claims
                    delegate: PrivacyClaimCard {
                        required property var modelData
                        Layout.fillWidth: true
                        claim: modelData
                    }
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Qt.rgba(1, 1, 1, 0.12)
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 16
            Layout.leftMargin: 32
            Layout.rightMargin: 32
            Item { Layout.fillWidth: true }
            SettingsButton {
                objectName: "privacyClose"
                look: "prominent"
                text: qsTr("关闭")
                onClicked: view.dismissRequested()
            }
        }
    }
}
