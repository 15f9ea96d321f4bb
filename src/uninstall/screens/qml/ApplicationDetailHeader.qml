import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets
import Mirelune.Uninstall

// The top of the detail pane: icon, name, version and signature, size and the application-ignore
// button; the identity card; the ignore-scope line; and the bundle row, which is always part of the
// plan. `content` is ApplicationDetailPresenter.content.
ColumnLayout {
    id: root
    property var content: ({})
    property var ignoreAction: function() {}
    property var evidenceAction: function() {}

    spacing: 24

    RowLayout {
        Layout.fillWidth: true
        spacing: 16
        ApplicationIcon {
            objectName: "applicationIcon"
            Layout.alignment: Qt.AlignTop
            path: root.content.path ?? ""
            size: 64
        }
        ColumnLayout {
            Layout.alignment: Qt.AlignTop
            Layout.fillWidth: true
            spacing: 4
            Text {
                objectName: "applicationName"
                Layout.fillWidth: true
                text: root.content.name ?? ""
                textFormat: Text.PlainText
                Accessible.role: Accessible.Heading
                Accessible.name: text
                elide: Text.ElideRight
                color: AppTheme.primaryText
                font.pixelSize: TextStyle.title2
                font.weight: Font.Bold
            }
            Text {
                objectName: "versionText"
                text: root.content.versionText ?? ""
                textFormat: Text.PlainText
                color: AppTheme.secondaryText
                font.pixelSize: TextStyle.callout
            }
            RowLayout {
                spacing: 4
                Accessible.role: Accessible.StaticText
                Accessible.name: root.content.signatureName ?? ""
                SymbolImage {
                    objectName: "signatureSymbol"
                    name: root.content.signatureSymbol ?? ""
                    size: TextStyle.caption + 3
                    color: AppTheme[root.content.signatureTone ?? "warning"]
                }
                Text {
                    objectName: "signatureName"
                    text: root.content.signatureName ?? ""
                    textFormat: Text.PlainText
                    color: AppTheme[root.content.signatureTone ?? "warning"]
                    font.pixelSize: TextStyle.caption
                    font.weight: Font.DemiBold
                    Accessible.ignored: true
                }
            }
        }
        ColumnLayout {
            Layout.alignment: Qt.AlignTop
            spacing: 8
            Text {
                Layout.alignment: Qt.AlignRight
                text: root.content.sizeText ?? ""
                textFormat: Text.PlainText
                color: AppTheme.primaryText
                font.pixelSize: TextStyle.title3
                font.weight: Font.Bold
            }
            SymbolButton {
                objectName: "applicationIgnoreButton"
                Layout.alignment: Qt.AlignRight
                implicitHeight: 30
                font.pixelSize: TextStyle.callout
                text: root.content.ignoreButtonTitle ?? ""
                symbol: "eye.slash"
                Accessible.name: root.content.ignoreAccessibilityLabel ?? ""
                onClicked: root.ignoreAction()
                HelpTip { text: root.content.ignoreHelp ?? "" }
            }
        }
    }

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: identity.implicitHeight + 32
        radius: 11
        color: AppTheme.recessedSurface
        ColumnLayout {
            id: identity
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 8
            Repeater {
                model: root.content.identityRows ?? []
                IdentityRow {
                    required property var modelData
                    Layout.fillWidth: true
                    title: modelData.title
                    value: modelData.value
                }
            }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 6
        Accessible.role: Accessible.StaticText
        Accessible.name: root.content.ignoreExplanation ?? ""
        SymbolImage {
            Layout.alignment: Qt.AlignTop
            name: "scope"
            size: TextStyle.caption + 3
            color: AppTheme.secondaryText
        }
        Text {
            objectName: "ignoreExplanation"
            Layout.fillWidth: true
            text: root.content.ignoreExplanation ?? ""
            textFormat: Text.PlainText
            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
            color: AppTheme.secondaryText
            font.pixelSize: TextStyle.caption
            Accessible.ignored: true
        }
    }

    // One group: what the plan does first and the bundle's size; its evidence button stays a control.
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: bundleRow.implicitHeight + 32
        radius: 11
        color: Qt.alpha(AppTheme.indigo, 0.08)
        Accessible.role: Accessible.Grouping
        Accessible.name: qsTr("应用本体")
        Accessible.description: AccessibleText.joined([bundleNote.text, root.content.sizeText ?? ""])
        AccessibleElement.combined: true
        RowLayout {
            id: bundleRow
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 12
            SymbolImage {
                name: "checkmark.square.fill"
                size: TextStyle.title3
                color: AppTheme.indigo
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    text: qsTr("应用本体")
                    textFormat: Text.PlainText
                    color: AppTheme.primaryText
                    font.pixelSize: TextStyle.headline
                    font.weight: Font.DemiBold
                }
                Text {
                    id: bundleNote
                    Layout.fillWidth: true
                    text: qsTr("卸载方案始终先处理应用本体；如果失败，关联文件会全部保留。")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: AppTheme.secondaryText
                    font.pixelSize: TextStyle.caption
                }
            }
            ColumnLayout {
                spacing: 6
                Text {
                    Layout.alignment: Qt.AlignRight
                    text: root.content.sizeText ?? ""
                    textFormat: Text.PlainText
                    color: AppTheme.primaryText
                    font.pixelSize: TextStyle.callout
                    font.weight: Font.DemiBold
                }
                SymbolButton {
                    objectName: "bundleEvidenceButton"
                    Layout.alignment: Qt.AlignRight
                    implicitHeight: 28
                    leftPadding: 10
                    rightPadding: 10
                    font.pixelSize: TextStyle.callout
                    text: qsTr("查看应用本体证据")
                    symbol: "doc.text.magnifyingglass"
                    Accessible.name: qsTr("查看应用本体证据")
                    Accessible.description: qsTr("只读查看；不会选择、忽略、卸载或移动任何项目")
                    onClicked: root.evidenceAction()
                    HelpTip { text: qsTr("只读查看应用本体的扫描证据；不会改变残留选择或执行卸载") }
                }
            }
        }
    }
}
