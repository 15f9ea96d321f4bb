import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets
import Mirelune.Settings

// One ignore rule in its group card: the kind's symbol, the rule's name and type, what it matches
// exactly (selectable; may span several lines), when it was made, and the withdraw button, which
// reports `removeAction` at once; there is no confirmation for a single rule. `rule` is one row of
// IgnoreListSectionPresenter.groups.
Item {
    id: root
    required property var rule
    signal removeAction()

    implicitHeight: row.implicitHeight + 8
    Accessible.role: Accessible.Grouping
    Accessible.name: rule.displayName

    RowLayout {
        id: row
        y: 4
        width: parent.width
        spacing: 16

        Item {
            Layout.preferredWidth: 22
            Layout.preferredHeight: 22
            Layout.alignment: Qt.AlignTop
            Accessible.ignored: true
            SymbolImage {
                anchors.centerIn: parent
                name: root.rule.symbol
                size: 17
                color: AppTheme.accent
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 4
            RowLayout {
                id: nameRow
                Layout.fillWidth: true
                spacing: 8
                Text {
                    objectName: "ruleName"
                    Layout.preferredWidth: Math.min(implicitWidth, nameRow.width - typeTitleText.implicitWidth - 8)
                    text: root.rule.displayName
                    textFormat: Text.PlainText
                    elide: Text.ElideMiddle
                    color: AppTheme.primaryText
                    font.pixelSize: TextStyle.body
                    font.weight: Font.DemiBold
                }
                Text {
                    id: typeTitleText
                    text: root.rule.typeTitle
                    textFormat: Text.PlainText
                    color: AppTheme.accent
                    font.pixelSize: TextStyle.caption2
                    font.weight: Font.DemiBold
                    // Read in the name of the withdraw button beside it.
                    Accessible.ignored: true
                }
                Item { Layout.fillWidth: true }
            }
            SelectableText {
                objectName: "ruleDescription"
                Layout.fillWidth: true
                text: root.rule.exactMatchDescription
                color: AppTheme.secondaryText
                font.pixelSize: TextStyle.caption
                font.family: TextStyle.monospaceFamily
                wrapMode: TextEdit.WrapAnywhere
                Accessible.name: text
            }
            Text {
                objectName: "ruleCreated"
                Layout.fillWidth: true
                text: root.rule.createdLine
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: AppTheme.tertiaryText
                font.pixelSize: TextStyle.caption2
            }
        }
        SettingsButton {
            objectName: "withdrawRuleButton"
            FocusSafety.actsAtOnce: true
            Layout.alignment: Qt.AlignTop
            Layout.leftMargin: 8
            text: qsTr("撤销")
            symbol: "arrow.uturn.backward"
            accessibleName: root.rule.withdrawLabel
            accessibleHint: qsTr("撤销后匹配项目重新显示，但不会自动勾选或执行")
            onClicked: root.removeAction()
        }
    }
}
