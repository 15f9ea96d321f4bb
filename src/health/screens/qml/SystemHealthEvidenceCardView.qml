import QtQuick
import QtQuick.Layouts
import Mirelune.Style

// One evidence card of the dashboard: the measured value and the recommended step first, the basis,
// duration and limits behind a disclosure. `card` is a map of SystemHealthEvidenceCardTexts; the view
// keeps no state but the disclosure's.
Rectangle {
    id: root
    property var card: ({})
    readonly property bool reduceTransparency: AppTheme.reduceTransparency
    readonly property alias disclosure: limits

    radius: 18
    color: reduceTransparency ? AppTheme.obsidian : AppTheme.ultraThinMaterial
    implicitWidth: column.implicitWidth + 32
    implicitHeight: column.implicitHeight + 32

    Accessible.role: Accessible.Grouping
    Accessible.name: card.accessibleName ?? ""
    // The spoken value, then the hint.
    Accessible.description: AccessibleText.joined([card.accessibleValue ?? "", qsTr("包含测量值、判断依据、持续时间、更新时间与推荐操作")])

    ColumnLayout {
        id: column
        x: 16
        y: 16
        width: root.width - 32
        spacing: 8

        RowLayout {
            spacing: 8
            Layout.fillWidth: true
            SymbolImage {
                name: root.card.symbol ?? ""
                color: AppTheme.accent
                Layout.alignment: Qt.AlignVCenter
            }
            Text {
                text: root.card.category ?? ""
                textFormat: Text.PlainText
                color: AppTheme.primaryText
                font.pixelSize: 14
                font.weight: Font.DemiBold
                Layout.alignment: Qt.AlignVCenter
                Accessible.role: Accessible.Heading
            }
            Item { Layout.fillWidth: true; Layout.minimumWidth: 8 }
            Text {
                objectName: "updatedTime"
                text: root.card.updatedTime ?? ""
                textFormat: Text.PlainText
                color: AppTheme.secondaryText
                font.pixelSize: 10
                Layout.alignment: Qt.AlignVCenter
            }
        }

        Text {
            objectName: "measuredValue"
            text: root.card.value ?? ""
            textFormat: Text.PlainText
            color: AppTheme.primaryText
            font.pixelSize: 16
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }

        Text {
            text: root.card.actionLine ?? ""
            textFormat: Text.PlainText
            color: AppTheme.primaryText
            font.pixelSize: 12
            font.weight: Font.Medium
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }

        InformationDisclosure {
            id: limits
            objectName: "limitsDisclosure"
            title: qsTr("判断依据与限制")
            // Every card has one; each reads with its card's name.
            accessibleName: root.card.category ? AccessibleText.targeted(root.card.category, title) : title
            summary: qsTr("持续时间、能解决什么、不能解决什么")
            symbol: "doc.text.magnifyingglass"
            tint: AppTheme.accent
            Layout.fillWidth: true

            SystemHealthLabelledLine {
                objectName: "basisLine"
                title: qsTr("判断依据")
                value: root.card.basisMarkup ?? ""
                styled: true
                Layout.fillWidth: true
            }
            SystemHealthLabelledLine {
                title: qsTr("持续时间")
                value: root.card.duration ?? ""
                Layout.fillWidth: true
            }
            Text {
                text: root.card.canSolveLine ?? ""
                textFormat: Text.PlainText
                color: AppTheme.secondaryText
                font.pixelSize: 11
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            Text {
                text: root.card.cannotSolveLine ?? ""
                textFormat: Text.PlainText
                color: AppTheme.secondaryText
                font.pixelSize: 11
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            Text {
                text: root.card.targetLine ?? ""
                textFormat: Text.PlainText
                color: AppTheme.secondaryText
                font.pixelSize: 10
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
        }
    }
}
