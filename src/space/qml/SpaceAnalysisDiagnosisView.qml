import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Space

// The "存储去向诊断" card: where the space of the scan on screen goes, read from the app-wide results
// model. The verdict, the top three categories with their shares and how completely the scan read,
// or guidance when there are no numbers; on request the detail list with every category, its
// reasons, samples and advice, and the measuring limits. Read-only: its one outward action reveals a
// sample in the file manager.
SpaceAnalysisCard {
    id: card
    required property SpaceAnalysisResultsViewModel results
    // The manual trash and the application's activation (becameActive()); after either a sample may
    // be gone, so the rows look again. None observes nothing.
    property SpaceAnalysisTrashViewModel trash: null
    property QtObject activation: null
    readonly property alias presenter: diagnosis

    objectName: "spaceAnalysisDiagnosisView"
    Layout.fillWidth: true
    spacing: 24
    Accessible.role: Accessible.Grouping
    Accessible.name: qsTr("存储去向诊断")
    // The card is named by its header's title, so the header is not read again: the line under it is
    // the card's description (its state capsule is read on its own).
    Accessible.description: diagnosis.metaLine

    SpaceAnalysisDiagnosisPresenter {
        id: diagnosis
        results: card.results
    }
    Connections {
        target: card.trash
        function onPhaseChanged() {
            if (card.trash.phase === "finished")
                diagnosis.recheckSamples()
        }
    }
    Connections {
        target: card.activation
        ignoreUnknownSignals: true
        function onBecameActive() { diagnosis.recheckSamples() }
    }

    SpaceAnalysisCardHeader {
        objectName: "diagnosisHeader"
        title: qsTr("存储去向诊断")
        stateTitle: diagnosis.stateTitle
        metaLine: diagnosis.metaLine
    }

    SpaceAnalysisGuidanceBlock {
        visible: !diagnosis.hasNumbers
        symbol: "chart.pie"
        title: diagnosis.guidanceTitle
        body: diagnosis.guidanceBody
    }

    ColumnLayout {
        objectName: "numberSection"
        visible: diagnosis.hasNumbers
        Layout.fillWidth: true
        spacing: 16

        Text {
            objectName: "headline"
            Layout.fillWidth: true
            text: diagnosis.headline
            textFormat: Text.PlainText
            color: AppTheme.primaryText
            font.pixelSize: 13
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: diagnosis.headlineAccessibleName
            Accessible.description: diagnosis.headlineAccessibleValue
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Repeater {
                model: diagnosis.topRows
                SpaceAnalysisDotRow {
                    required property var modelData
                    required property int index
                    objectName: "topRow" + index
                    name: modelData.displayName
                    value: modelData.bytesText
                    detail: modelData.percentText
                    accessibleName: modelData.accessibleName
                    accessibleValue: modelData.accessibleValue
                }
            }
        }
        SpaceAnalysisNoteText {
            objectName: "coverageLine"
            text: diagnosis.coverageLine
            accessibleName: qsTr("统计范围与覆盖")
            accessibleValue: diagnosis.coverageAccessibleValue
        }
    }

    Loader {
        objectName: "diagnosisDetail"
        active: diagnosis.showsDetail
        visible: active
        Layout.fillWidth: true
        sourceComponent: SpaceAnalysisDetailScroll {
            Repeater {
                model: diagnosis.detailCategories
                SpaceDiagnosisCategoryCard {
                    required property var modelData
                    required property int index
                    objectName: "categoryCard" + index
                    category: modelData
                    presenter: diagnosis
                }
            }
            SpaceDiagnosisPrecisionCard {
                presenter: diagnosis
            }
        }
    }

    SpaceAnalysisDetailButton {
        text: diagnosis.controlTitle
        symbol: diagnosis.controlSymbol
        expanded: diagnosis.showsDetail
        enabled: diagnosis.controlEnabled
        accessibleValue: diagnosis.controlAccessibleValue
        accessibleHint: qsTr("只改变展示，不重新扫描，不选择任何项目")
        onClicked: diagnosis.toggleDetail()
    }
}
