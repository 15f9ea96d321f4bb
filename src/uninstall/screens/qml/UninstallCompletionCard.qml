import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets
import Mirelune.Uninstall

// Shown after an uninstall run with a verified receipt: whether the application bundle reached the
// Trash (decided from the receipt's first item), the receipt summary, a warning when the run could
// not be recorded, and the ways back: "返回所选应用" only while the bundle stayed, and a new scan.
// `applicationName` is empty when the view model holds no report; `historySaveWarning` is empty when
// there is none. Plain view: every action is a signal for the screen.
ColumnLayout {
    id: root
    property var receipt
    property string applicationName
    property string historySaveWarning
    signal returnAction()
    signal rescanAction()

    readonly property var texts: UninstallCardTexts.completion(receipt, applicationName, historySaveWarning)
    readonly property color tint: AppTheme[texts.tone]

    spacing: 24

    RowLayout {
        Layout.fillWidth: true
        spacing: 16
        SymbolImage {
            objectName: "uninstallCompletionSymbol"
            Layout.alignment: Qt.AlignTop
            name: root.texts.symbol
            size: 36
            color: root.tint
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 4
            Text {
                objectName: "uninstallCompletionTitle"
                Layout.fillWidth: true
                text: root.texts.title
                textFormat: Text.PlainText
                Accessible.role: Accessible.Heading
                Accessible.name: text
                color: AppTheme.primaryText
                font.pixelSize: TextStyle.title2
                font.weight: Font.Bold
                wrapMode: Text.Wrap
            }
            Text {
                objectName: "uninstallCompletionDetail"
                Layout.fillWidth: true
                text: root.texts.detail
                textFormat: Text.PlainText
                color: AppTheme.secondaryText
                font.pixelSize: TextStyle.body
                wrapMode: Text.Wrap
            }
        }
    }

    ExecutionReceiptSummaryView {
        objectName: "uninstallCompletionReceipt"
        Layout.fillWidth: true
        receipt: root.receipt
        columnMinimumWidth: 160
        columnSpacing: 8
    }

    RowLayout {
        objectName: "uninstallCompletionHistoryWarning"
        Layout.fillWidth: true
        visible: root.texts.historyWarningLine !== ""
        spacing: 6
        SymbolImage {
            Layout.alignment: Qt.AlignTop
            name: "exclamationmark.triangle"
            size: TextStyle.caption + 3
            color: AppTheme.warning
        }
        Text {
            Layout.fillWidth: true
            text: root.texts.historyWarningLine
            textFormat: Text.PlainText
            color: AppTheme.warning
            font.pixelSize: TextStyle.caption
            wrapMode: Text.Wrap
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        Item { Layout.fillWidth: true }
        SymbolButton {
            objectName: "uninstallCompletionReturn"
            FocusSafety.actsAtOnce: true
            visible: root.texts.offersReturn
            text: qsTr("返回所选应用")
            symbol: "arrow.backward"
            onClicked: root.returnAction()
        }
        SymbolButton {
            objectName: "uninstallCompletionRescan"
            FocusSafety.actsAtOnce: true
            prominent: true
            text: qsTr("重新扫描应用")
            symbol: "arrow.clockwise"
            onClicked: root.rescanAction()
        }
    }
}
