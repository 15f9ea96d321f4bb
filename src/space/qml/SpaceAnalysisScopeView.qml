import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets
import Mirelune.Space

// The control column of the space-analysis page: which folders are analysed, why a folder was
// refused, the chosen folders, the scan controls with their progress, and what a scan covers. It
// keeps nothing of its own but the explanation's expanded flag; both models are the application's
// and outlive the view, so leaving the page loses neither the folders nor a running scan.
ColumnLayout {
    id: root
    required property SpaceAnalysisScopeViewModel scopeModel
    required property SpaceAnalysisResultsViewModel resultsModel
    // The live folder chooser, whose requests this view answers with the folder chooser of its own
    // (when no desktop portal answers); null when the scope model asks another chooser.
    property QtObject directoryChooser: null
    // Where the folder chooser starts: the home folder of the common candidates.
    readonly property string homePath: scopeModel.commonScopeCandidates.length > 0
                                       ? scopeModel.commonScopeCandidates[0].path : ""
    readonly property SpaceAnalysisScopePresenter presenter: presenter

    spacing: 24
    Accessible.role: Accessible.Grouping

    SpaceAnalysisScopePresenter {
        id: presenter
        scopeModel: root.scopeModel
        resultsModel: root.resultsModel
    }

    Connections {
        target: root.directoryChooser
        ignoreUnknownSignals: true
        function onDirectoriesRequested() {
            folderChooser.item.begin()
        }
    }

    // Holds the chooser's popup, which shows over the window; it takes no room in the column.
    Loader {
        id: folderChooser
        visible: false
        active: root.directoryChooser !== null
        sourceComponent: FolderChooserDialog {
            objectName: "scopeFolderChooser"
            title: root.directoryChooser.title
            message: root.directoryChooser.message
            acceptLabel: root.directoryChooser.acceptLabel
            acceptSymbol: "folder.badge.plus"
            cancelDescription: qsTr("关闭选择器，不改变范围")
            homePath: root.homePath
            onFoldersChosen: urls => root.directoryChooser.answerChosen(urls)
            onCancelled: root.directoryChooser.answerCancelled()
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        SymbolImage {
            Layout.preferredWidth: 26
            Layout.alignment: Qt.AlignTop
            name: "chart.bar.doc.horizontal"
            color: AppTheme.violet
            size: 22
            font.weight: Font.Medium
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Text {
                text: qsTr("空间分析")
                textFormat: Text.PlainText
                color: AppTheme.primaryText
                font.pixelSize: TextStyle.title3
                font.weight: Font.Bold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Text {
                Layout.fillWidth: true
                text: qsTr("只读分析 · 范围可控；先选范围，再开始扫描。")
                textFormat: Text.PlainText
                color: AppTheme.secondaryText
                font.pixelSize: TextStyle.caption
                wrapMode: Text.Wrap
            }
        }
    }

    SpaceScopePickerCard {
        objectName: "scopePicker"
        Layout.fillWidth: true
        scopeModel: root.scopeModel
        presenter: presenter
    }

    // The desktop's own chooser has no room for the message; it stands here while that is open.
    Text {
        objectName: "portalChooserMessage"
        Layout.fillWidth: true
        visible: root.directoryChooser !== null && root.directoryChooser.portalOpen === true
        text: root.directoryChooser ? root.directoryChooser.message : ""
        textFormat: Text.PlainText
        color: AppTheme.secondaryText
        font.pixelSize: TextStyle.callout
        wrapMode: Text.Wrap
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    // A new block for every refusal: the model's feedback revision is the block's identity.
    Repeater {
        objectName: "validationFeedback"
        model: root.scopeModel.hasRejection ? [root.scopeModel.feedbackRevision] : []
        delegate: SpaceScopeRefusalBlock {
            required property var modelData
            objectName: "refusalBlock"
            Layout.fillWidth: true
            message: root.scopeModel.rejectionMessage
            revision: modelData
        }
    }

    SpaceScopeListCard {
        objectName: "selectedScopeCard"
        Layout.fillWidth: true
        scopeModel: root.scopeModel
        presenter: presenter
    }

    SpaceScanControlCard {
        objectName: "scanControl"
        Layout.fillWidth: true
        presenter: presenter
    }

    InformationDisclosure {
        objectName: "boundaryExplanation"
        Layout.fillWidth: true
        title: qsTr("范围边界")
        summary: qsTr("只分析明确选择的目录；系统盘、卷根和符号链接不纳入")
        symbol: "scope"
        tint: AppTheme.healthy

        RowLayout {
            Layout.fillWidth: true
            spacing: 16
            SpaceScopeBoundaryColumn {
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.alignment: Qt.AlignTop
                title: qsTr("将扫描")
                symbol: "checkmark.shield.fill"
                tint: AppTheme.healthy
                lines: [qsTr("仅限用户明确选择的目录。"), qsTr("后续任务会在选定目录内递归；本轮不会开始扫描。"),
                        qsTr("不可读目录未来不会被静默计为零。")]
            }
            SpaceScopeBoundaryColumn {
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.alignment: Qt.AlignTop
                title: qsTr("不会扫描")
                symbol: "nosign"
                tint: AppTheme.warning
                lines: [qsTr("未选择的目录。"), qsTr("系统盘与任何卷根。"), qsTr("通过符号链接到达的位置。"),
                        qsTr("当前任务不会读取子目录、统计容量或处理文件。")]
            }
        }
    }
}
