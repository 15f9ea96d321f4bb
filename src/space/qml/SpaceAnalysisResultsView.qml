import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Space

// The result of the last space-analysis scan, read from the app-wide results model: a hint while a
// scan runs without a result, the empty state without one, else the segment picker with the
// overview, the directory tree or the large files. The chosen segment is this view's only state: it
// starts at the overview whenever the view is made and stays while the view lives. The view never
// starts or cancels a scan; its controls only change display choices held by the model.
ColumnLayout {
    id: view
    required property SpaceAnalysisResultsViewModel model
    // "overview", "tree" or "largeFiles".
    property string selectedSegment: "overview"
    // The manual-trash panel shown under the large-file list, made embedded by whoever provides it.
    property Component trashPanel: null
    readonly property alias presenter: resultsPresenter
    readonly property string content: resultsPresenter.content

    objectName: "spaceAnalysisResultsView"
    spacing: 24
    Accessible.role: Accessible.Grouping

    SpaceAnalysisResultsPresenter {
        id: resultsPresenter
        results: view.model
    }

    RowLayout {
        objectName: "scanningHint"
        visible: view.content === "scanning"
        Layout.fillWidth: true
        spacing: 6
        Accessible.role: Accessible.StaticText
        Accessible.name: qsTr("扫描进行中")
        Accessible.description: qsTr("进度见左侧任务栏")
        SymbolImage {
            name: "arrow.left.circle"
            size: 15
            color: AppTheme.secondaryText
        }
        Text {
            Layout.fillWidth: true
            text: qsTr("扫描进行中——进度与取消入口在左侧任务栏。")
            textFormat: Text.PlainText
            color: AppTheme.secondaryText
            font.pixelSize: 13
            wrapMode: Text.Wrap
            Accessible.ignored: true
        }
    }

    SpaceAnalysisResultEmptyState {
        visible: view.content === "empty"
    }

    SpaceAnalysisSegmentedPicker {
        objectName: "segmentPicker"
        visible: view.content === "segments"
        Layout.maximumWidth: 320
        options: resultsPresenter.segments
        currentValue: view.selectedSegment
        accessibleName: qsTr("分析结果视图")
        accessibleHint: qsTr("当前 %1").arg(options.find(option => option.value === view.selectedSegment)?.title ?? "")
                        + "，" + qsTr("在概览、目录树与大文件之间切换；只改变展示，不重新扫描")
        onPicked: value => view.selectedSegment = value
    }

    Loader {
        objectName: "segmentContent"
        active: view.content === "segments"
        visible: active
        Layout.fillWidth: true
        sourceComponent: view.selectedSegment === "tree" ? treeSegment
                       : view.selectedSegment === "largeFiles" ? largeFileSegment : overviewSegment
    }

    Component {
        id: overviewSegment
        ColumnLayout {
            spacing: 24
            SpaceAnalysisCapacitySection { presenter: resultsPresenter }
            SpaceAnalysisHonestySection { presenter: resultsPresenter }
        }
    }
    Component {
        id: treeSegment
        ColumnLayout {
            spacing: 24
            SpaceAnalysisTreeSection { presenter: resultsPresenter }
        }
    }
    Component {
        id: largeFileSegment
        ColumnLayout {
            spacing: 24
            SpaceAnalysisLargeFileSection { presenter: resultsPresenter }
            Loader {
                objectName: "manualTrashSlot"
                Layout.fillWidth: true
                active: view.trashPanel !== null
                visible: active
                sourceComponent: view.trashPanel
            }
        }
    }
}
