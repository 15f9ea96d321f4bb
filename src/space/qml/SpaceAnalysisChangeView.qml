import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Space

// The "空间变化" card: how the scan on screen changed, category by category, since the last
// comparable recorded scan, or why no fair comparison exists; on request the comparison conditions,
// the retention rules, what is stored and the limits of precision. Every outcome the results model
// delivers while the card is shown is handed to the history store here; the card itself offers
// nothing that scans, clears or records.
SpaceAnalysisCard {
    id: card
    required property SpaceAnalysisResultsViewModel results
    required property SpaceChangeHistoryStore history
    required property bool recordingEnabled
    readonly property alias presenter: change

    objectName: "spaceAnalysisChangeView"
    Layout.fillWidth: true
    spacing: 24
    Accessible.role: Accessible.Grouping
    Accessible.name: qsTr("空间变化")
    // The card is named by its header's title, so the header is not read again: the line under it is
    // the card's description (its state capsule is read on its own).
    Accessible.description: change.metaLine

    SpaceAnalysisChangePresenter {
        id: change
        results: card.results
        history: card.history
        recordingEnabled: card.recordingEnabled
    }

    SpaceAnalysisCardHeader {
        objectName: "changeHeader"
        title: qsTr("空间变化")
        stateTitle: change.stateTitle
        metaLine: change.metaLine
    }

    SpaceAnalysisGuidanceBlock {
        visible: !change.hasNumbers
        symbol: "chart.line.uptrend.xyaxis"
        title: change.guidanceTitle
        body: change.guidanceBody
    }

    ColumnLayout {
        objectName: "numberSection"
        visible: change.hasNumbers
        Layout.fillWidth: true
        spacing: 16

        Text {
            objectName: "totalRow"
            Layout.fillWidth: true
            text: change.totalText
            textFormat: Text.PlainText
            color: AppTheme.primaryText
            font.pixelSize: 13
            font.weight: Font.DemiBold
            Accessible.role: Accessible.StaticText
            Accessible.name: qsTr("总量变化")
            Accessible.description: text
        }
        SpaceChangeDeltaGroup {
            objectName: "growthGroup"
            visible: change.growthRows.length > 0
            title: qsTr("增长最多的类别")
            rows: change.growthRows
        }
        SpaceChangeDeltaGroup {
            objectName: "shrinkGroup"
            visible: change.shrinkRows.length > 0
            title: qsTr("缩小最多的类别")
            rows: change.shrinkRows
        }
        SpaceAnalysisNoteText {
            objectName: "flatNote"
            visible: change.growthRows.length === 0 && change.shrinkRows.length === 0
            text: qsTr("各类别统计与上次可比扫描持平，未发现增长或缩小的类别。")
            font.pixelSize: 13
            accessibleName: qsTr("类别持平说明")
            accessibleValue: qsTr("各类别统计与上次可比扫描持平，未发现增长或缩小的类别")
        }
        SpaceAnalysisNoteText {
            objectName: "timeRow"
            text: change.timeLine
            accessibleName: qsTr("对比时间与口径")
            accessibleValue: change.timeAccessibleValue
        }
    }

    Loader {
        objectName: "changeDetail"
        active: change.showsDetail
        visible: active
        Layout.fillWidth: true
        sourceComponent: SpaceChangeDetailSection {
            presenter: change
        }
    }

    SpaceAnalysisDetailButton {
        text: change.controlTitle
        symbol: change.controlSymbol
        expanded: change.showsDetail
        accessibleValue: change.controlAccessibleValue
        accessibleHint: qsTr("只查看说明，不重新扫描，不选择任何项目")
        onClicked: change.toggleDetail()
    }
}
