import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets

// Takes the completion card's place when the run's results could not become a trusted receipt.
// `error` is the ExecutionReceiptBuildError handed over from C++ (or its stored description text);
// the one button shows `primaryTitle` unchanged and emits `primaryAction`.
LiquidGlassSurface {
    id: root
    property var error
    property string primaryTitle
    signal primaryAction()

    padding: 24
    radius: 18
    tint: AppTheme.danger
    interactive: false
    Accessible.role: Accessible.Grouping

    ColumnLayout {
        width: root.availableWidth
        spacing: 24

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            SymbolImage {
                name: "exclamationmark.shield.fill"
                size: TextStyle.title2 + 4
                color: AppTheme.danger
            }
            Text {
                Layout.fillWidth: true
                text: qsTr("执行结果无法生成可信收据")
                textFormat: Text.PlainText
                color: AppTheme.danger
                font.pixelSize: TextStyle.title2
                font.weight: Font.Bold
                wrapMode: Text.Wrap
            }
        }
        SelectableText {
            objectName: "receiptFailureDescription"
            Layout.fillWidth: true
            text: CleanupWidgetTexts.receiptBuildErrorDescription(root.error)
            color: AppTheme.secondaryText
        }
        Text {
            Layout.fillWidth: true
            text: qsTr("为避免展示不完整或错配结果，本页不会静默补齐收据。冻结计划仍保持不变，也不会自动重放。")
            textFormat: Text.PlainText
            color: AppTheme.secondaryText
            font.pixelSize: TextStyle.callout
            wrapMode: Text.Wrap
        }
        SymbolButton {
            objectName: "receiptFailureAction"
            text: root.primaryTitle
            symbol: "arrow.clockwise"
            prominent: true
            Accessible.description: qsTr("重新建立当前扫描结果；不会重放旧计划")
            onClicked: root.primaryAction()
        }
    }
}
