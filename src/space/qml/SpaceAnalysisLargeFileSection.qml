import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Space

// The large-file card: the header with the threshold, the four pickers (order, direction, type,
// threshold), the summary line and the files as the model selects them, or why there are none.
// Every choice is written to the model at once; nothing is rescanned.
SpaceAnalysisCard {
    id: section
    required property SpaceAnalysisResultsPresenter presenter
    readonly property var results: presenter.results
    readonly property int fileCount: results ? results.shownLargeFiles.count : 0
    property int visibleRowLimit: 10

    Layout.fillWidth: true
    objectName: "largeFileSection"

    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        Text {
            id: heading
            text: qsTr("大文件")
            textFormat: Text.PlainText
            color: AppTheme.primaryText
            font.pixelSize: 15
            font.weight: Font.DemiBold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            objectName: "largeFileThreshold"
            Layout.alignment: Qt.AlignBaseline
            text: section.presenter.thresholdText
            textFormat: Text.PlainText
            color: AppTheme.secondaryText
            font.pixelSize: 11
        }
        Item { Layout.fillWidth: true }
    }

    Flow {
        Layout.fillWidth: true
        spacing: 16

        SpaceAnalysisLabelledControl {
            label: qsTr("排序")
            SpaceAnalysisSegmentedPicker {
                objectName: "sortKeyPicker"
                width: Math.min(implicitWidth, 260)
                options: section.presenter.sortKeyOptions
                currentValue: section.results ? section.results.sortKey : ""
                accessibleName: qsTr("大文件排序键")
                accessibleHint: qsTr("按大小、修改时间或名称排序")
                onPicked: value => section.results.sortKey = value
            }
        }
        SpaceAnalysisLabelledControl {
            label: qsTr("方向")
            SpaceAnalysisSegmentedPicker {
                objectName: "sortDirectionPicker"
                width: Math.min(implicitWidth, 160)
                options: [{ value: false, title: qsTr("降序") }, { value: true, title: qsTr("升序") }]
                currentValue: section.results ? section.results.sortAscending : false
                accessibleName: qsTr("排序方向")
                onPicked: value => section.results.sortAscending = value
            }
        }
        SpaceAnalysisLabelledControl {
            label: qsTr("类型")
            SpaceAnalysisChoiceBox {
                objectName: "typeGroupPicker"
                width: 200
                options: section.presenter.typeGroupOptions
                chosenValue: section.results ? section.results.typeGroup : ""
                accessibleName: qsTr("文件类型筛选")
                accessibleValue: section.presenter.typeGroupTitle
                onPicked: value => section.results.typeGroup = value
            }
        }
        SpaceAnalysisLabelledControl {
            label: qsTr("阈值")
            SpaceAnalysisChoiceBox {
                objectName: "thresholdPicker"
                width: 160
                options: section.presenter.thresholdOptions
                chosenValue: section.results ? section.results.largeFileMinimumBytes : 0
                accessibleName: qsTr("大文件阈值")
                accessibleValue: section.presenter.bytesText(chosenValue)
                onPicked: value => section.results.largeFileMinimumBytes = value
            }
        }
    }

    Text {
        objectName: "largeFileSummary"
        Layout.fillWidth: true
        text: section.presenter.largeFileSummary
        textFormat: Text.PlainText
        color: AppTheme.secondaryText
        font.pixelSize: 11
        wrapMode: Text.Wrap
    }

    Text {
        objectName: "largeFileEmptyText"
        visible: section.fileCount === 0
        Layout.fillWidth: true
        text: qsTr("当前条件下没有大文件。可以降低阈值或放宽类型筛选。")
        textFormat: Text.PlainText
        color: AppTheme.secondaryText
        font.pixelSize: 13
        wrapMode: Text.Wrap
    }

    KeyboardListView {
        id: list
        objectName: "largeFileList"
        readonly property real rowPitch: 40 + spacing
        visible: section.fileCount > 0
        Layout.fillWidth: true
        Layout.preferredHeight: Math.min(count, section.visibleRowLimit) * rowPitch
        spacing: 4
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        reuseItems: true
        model: section.results ? section.results.shownLargeFiles : null
        Accessible.role: Accessible.List
        Accessible.name: qsTr("大文件列表")
        ScrollBar.vertical: ScrollBar { policy: list.count > section.visibleRowLimit ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff }
        delegate: SpaceAnalysisLargeFileRow {
            width: ListView.view.width
            height: 40
            presenter: section.presenter
        }
    }
}
