import QtQuick
import QtQuick.Layouts
import Mirelune.Style

// One claim of the privacy page: the claim and "查看事实与验证方法", opening on the fact that makes
// the claim checkable and the way to check it. It starts collapsed; the page keeps it, and so its
// state, while the page is shown. Assistive technology reads the fact and the way to check it as
// the card's value also while it is collapsed. `claim` is a row of PrivacyScreen.claims.
Rectangle {
    id: card
    required property var claim
    property alias expanded: toggle.expanded

    objectName: "privacyClaim_" + claim.id
    implicitHeight: column.implicitHeight + 32
    radius: 11
    color: AppTheme.reduceTransparency ? AppTheme.obsidian : AppTheme.ultraThinMaterial
    Accessible.role: Accessible.Grouping
    Accessible.name: claim.accessibleLabel
    Accessible.description: claim.accessibleValue

    ColumnLayout {
        id: column
        x: 16
        y: 16
        width: card.width - 32
        spacing: 0

        DisclosureToggle {
            id: toggle
            revealTarget: card
            objectName: "privacyClaimToggle"
            Layout.fillWidth: true
            accessibleName: card.claim.claim

            contentItem: RowLayout {
                spacing: 8
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        objectName: "privacyClaimText"
                        Layout.fillWidth: true
                        text: card.claim.claim
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: AppTheme.primaryText
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                    }
                    Text {
                        Layout.fillWidth: true
                        text: qsTr("查看事实与验证方法")
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: AppTheme.secondaryText
                        font.pixelSize: 11
                    }
                }
                SymbolImage {
                    name: toggle.chevron
                    color: AppTheme.secondaryText
                    size: 16
                    Layout.alignment: Qt.AlignTop
                }
            }
        }

        ColumnLayout {
            objectName: "privacyClaimDetails"
            visible: toggle.expanded
            Layout.fillWidth: true
            Layout.topMargin: 8
            spacing: 8

            Repeater {
                model: [
                    { name: "privacyClaimFact", caption: qsTr("可验证事实"), text: card.claim.verifiableFact },
                    { name: "privacyClaimVerification", caption: qsTr("如何自行验证"), text: card.claim.howToVerify }
                ]
                delegate: ColumnLayout {
                    required property var modelData
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        text: modelData.caption
                        textFormat: Text.PlainText
                        color: AppTheme.secondaryText
                        font.pixelSize: 11
                        font.weight: Font.DemiBold
                    }
                    Text {
                        objectName: modelData.name
                        Layout.fillWidth: true
                        text: modelData.text
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: AppTheme.secondaryText
                        font.pixelSize: 12
                    }
                }
            }
        }
    }
}
