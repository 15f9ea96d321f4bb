import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets

// The end of a cleanup run with a verified receipt: the outcome emblem, title and detail, the receipt
// summary, a warning when the history record could not be saved, and the actions to show the Trash or
// scan again. The sections enter one after another each time the card is shown. `receipt` is the
// ExecutionReceipt handed over from C++; an empty `historySaveWarning` means the record was saved.
LiquidGlassSurface {
    id: root
    property var receipt
    property string historySaveWarning
    property bool reduceMotion: AppTheme.reduceMotion
    property bool isRevealed: false
    property TrashOpener trashOpener: TrashOpener {}
    signal rescanAction()

    readonly property CleanupCompletionPresenter presenter: CleanupCompletionPresenter { receipt: root.receipt }
    readonly property color tintColor: AppTheme[presenter.tone]

    function openTrash() {
        root.trashOpener.openTrash()
    }

    padding: 24
    radius: 18
    tint: tintColor
    interactive: false
    Accessible.role: Accessible.Grouping

    // Each appearance replays the entrance: the sections and the emblem animate the change to true
    // (in 0.01 s under Reduce Motion), and hiding the card puts the flag back.
    Component.onCompleted: isRevealed = true
    onVisibleChanged: isRevealed = visible

    ColumnLayout {
        width: root.availableWidth
        spacing: 24

        CleanupRevealModifier {
            objectName: "completionHeader"
            Layout.fillWidth: true
            index: 0
            isRevealed: root.isRevealed
            reduceMotion: root.reduceMotion
            RowLayout {
                width: parent.width
                spacing: 24
                CleanupCompletionEmblem {
                    objectName: "completionEmblem"
                    symbol: root.presenter.emblemSymbol
                    tint: root.tintColor
                    isRevealed: root.isRevealed
                    reduceMotion: root.reduceMotion
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 4
                    Text {
                        objectName: "completionTitle"
                        Layout.fillWidth: true
                        text: root.presenter.title
                        textFormat: Text.PlainText
                        color: AppTheme.primaryText
                        font.pixelSize: TextStyle.title2
                        font.weight: Font.Bold
                        wrapMode: Text.Wrap
                    }
                    Text {
                        objectName: "completionDetail"
                        Layout.fillWidth: true
                        text: root.presenter.detail
                        textFormat: Text.PlainText
                        color: AppTheme.secondaryText
                        font.pixelSize: TextStyle.body
                        wrapMode: Text.Wrap
                    }
                }
            }
        }

        CleanupRevealModifier {
            Layout.fillWidth: true
            index: 1
            isRevealed: root.isRevealed
            reduceMotion: root.reduceMotion
            ExecutionReceiptSummaryView {
                objectName: "completionReceipt"
                width: parent.width
                receipt: root.receipt
            }
        }

        CleanupRevealModifier {
            objectName: "completionHistoryWarning"
            Layout.fillWidth: true
            visible: root.historySaveWarning !== ""
            index: 4
            isRevealed: root.isRevealed
            reduceMotion: root.reduceMotion
            RowLayout {
                width: parent.width
                spacing: 6
                SymbolImage {
                    Layout.alignment: Qt.AlignTop
                    name: "exclamationmark.triangle"
                    size: TextStyle.caption + 3
                    color: AppTheme.warning
                }
                SelectableText {
                    Layout.fillWidth: true
                    text: qsTr("本次结果已完成，但清理记录未能保存：") + root.historySaveWarning
                    color: AppTheme.warning
                    font.pixelSize: TextStyle.caption
                }
            }
        }

        CleanupRevealModifier {
            objectName: "completionActions"
            Layout.fillWidth: true
            index: 6
            isRevealed: root.isRevealed
            reduceMotion: root.reduceMotion
            RowLayout {
                width: parent.width
                SymbolButton {
                    objectName: "completionOpenTrash"
                    text: qsTr("在文件管理器中查看废纸篓")
                    symbol: "folder"
                    enabled: root.presenter.canOpenTrash
                    onClicked: root.openTrash()
                }
                Item { Layout.fillWidth: true }
                SymbolButton {
                    objectName: "completionRescan"
                    FocusSafety.actsAtOnce: true
                    text: qsTr("重新扫描")
                    symbol: "arrow.clockwise"
                    prominent: true
                    onClicked: root.rescanAction()
                }
            }
        }

        // Said at once when the desktop would not show the Trash.
        ActionFailureNote {
            objectName: "completionOpenTrashFailure"
            Layout.fillWidth: true
            text: root.trashOpener.failureText
            pixelSize: TextStyle.caption
        }
    }
}
