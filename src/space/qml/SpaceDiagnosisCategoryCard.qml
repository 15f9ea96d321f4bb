import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Space

// One category in the diagnosis card's detail list: its size and share, why its entries were put
// there, up to three sample paths and the advised action.
InformationDisclosure {
    id: block
    required property var category
    required property SpaceAnalysisDiagnosisPresenter presenter

    Layout.fillWidth: true
    title: category.title
    summary: category.summary
    symbol: "doc.questionmark"
    tint: AppTheme.accent

    // A group of its own, so that what every category says alike (the measuring note) is told apart
    // by the category it lies in.
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 4
        Accessible.role: Accessible.Grouping
        SpaceAnalysisNoteText {
            objectName: "categoryExplanation"
            text: qsTr("为什么归入该类别：") + block.category.explanation
            accessibleName: block.category.explanationAccessibleName
            accessibleValue: block.category.explanation
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Repeater {
                model: block.category.samplePaths
                SpaceDiagnosisSampleRow {
                    required property string modelData
                    path: modelData
                    presenter: block.presenter
                }
            }
        }
        // Said when nothing on the desktop showed one of this category's samples.
        ActionFailureNote {
            objectName: "sampleRevealFailure"
            Layout.fillWidth: true
            text: block.presenter.revealFailurePath !== ""
                  && block.category.samplePaths.indexOf(block.presenter.revealFailurePath) >= 0
                  ? block.presenter.revealFailureText : ""
        }
        SpaceAnalysisNoteText {
            text: block.category.adviceText
            color: AppTheme.primaryText
            accessibleName: block.category.adviceAccessibleName
            accessibleValue: block.category.adviceAccessibleValue
        }
        SpaceAnalysisNoteText {
            text: qsTr("该容量为本轮已扫描条目的分配大小统计；样本路径仅来自当前内存中的本轮结果，不保存。")
            font.pixelSize: 10
        }
    }
}
