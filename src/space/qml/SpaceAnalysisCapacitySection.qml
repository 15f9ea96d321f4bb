import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Space

// The overview's capacity card: the title, then either why there is no slice or the drawn bar, its
// text alternative and the legend, and always the collapsed explanation of how it was counted.
SpaceAnalysisCard {
    id: section
    required property SpaceAnalysisResultsPresenter presenter
    readonly property var segments: presenter.capacitySegments
    readonly property var colors: segments.map(segment => section.segmentColor(segment))

    // The aggregate remainder in the warning colour at 0.75, every other slice the palette colour of
    // the slot its path hashes to. Track and legend both take it from here.
    function segmentColor(segment) {
        if (segment.isAggregate)
            return Qt.alpha(AppTheme.warning, 0.75)
        return [AppTheme.accent, AppTheme.violet, AppTheme.healthy, AppTheme.warning][segment.paletteIndex]
    }

    Layout.fillWidth: true
    objectName: "capacitySection"

    Text {
        text: qsTr("容量分布")
        textFormat: Text.PlainText
        color: AppTheme.primaryText
        font.pixelSize: 15
        font.weight: Font.DemiBold
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    Text {
        objectName: "capacityEmptyText"
        visible: section.segments.length === 0
        Layout.fillWidth: true
        text: section.presenter.capacityEmptyText
        textFormat: Text.PlainText
        color: AppTheme.secondaryText
        font.pixelSize: 13
        wrapMode: Text.Wrap
    }

    SpaceAnalysisCapacityTrack {
        id: track
        objectName: "capacityTrack"
        visible: section.segments.length > 0
        Layout.fillWidth: true
        Layout.preferredHeight: 14
        colors: section.colors
        widths: section.presenter.segmentWidths(width, section.segments)
    }

    Text {
        objectName: "capacityTextAlternative"
        visible: section.segments.length > 0
        Layout.fillWidth: true
        text: qsTr("占比：%1").arg(section.presenter.capacityTextAlternative)
        textFormat: Text.PlainText
        color: AppTheme.secondaryText
        font.pixelSize: 10
        wrapMode: Text.Wrap
        Accessible.role: Accessible.StaticText
        Accessible.name: qsTr("容量条")
        Accessible.description: section.presenter.capacityTextAlternative
    }

    ColumnLayout {
        objectName: "capacityLegend"
        visible: section.segments.length > 0
        Layout.fillWidth: true
        spacing: 4
        Repeater {
            model: section.segments
            delegate: RowLayout {
                id: legendRow
                required property var modelData
                required property int index
                objectName: "capacityLegendRow" + index
                readonly property color swatch: section.colors[index] ?? "transparent"
                Layout.fillWidth: true
                spacing: 8
                Accessible.role: Accessible.StaticText
                Accessible.name: qsTr("容量分段 %1").arg(modelData.displayName)
                Accessible.description: modelData.legendValue

                Rectangle {
                    implicitWidth: 8
                    implicitHeight: 8
                    radius: 4
                    color: legendRow.swatch
                    Accessible.ignored: true
                }
                Text {
                    text: legendRow.modelData.displayName
                    textFormat: Text.PlainText
                    color: AppTheme.primaryText
                    font.pixelSize: 13
                    elide: Text.ElideMiddle
                    Layout.fillWidth: true
                    Accessible.ignored: true
                }
                Text {
                    Layout.leftMargin: 8
                    text: legendRow.modelData.bytesText
                    textFormat: Text.PlainText
                    color: AppTheme.primaryText
                    font.pixelSize: 13
                    Accessible.ignored: true
                }
                Text {
                    text: legendRow.modelData.percentText
                    textFormat: Text.PlainText
                    color: AppTheme.secondaryText
                    font.pixelSize: 11
                    Accessible.ignored: true
                }
            }
        }
    }

    InformationDisclosure {
        objectName: "capacityExplanation"
        Layout.fillWidth: true
        title: qsTr("容量计算说明")
        summary: qsTr("查看统计口径、精度、硬链接和云端占位规则")
        symbol: "ruler"
        tint: AppTheme.accent

        Text {
            Layout.fillWidth: true
            text: section.presenter.denominatorLine
            textFormat: Text.PlainText
            color: AppTheme.secondaryText
            font.pixelSize: 11
            wrapMode: Text.Wrap
        }
        Text {
            Layout.fillWidth: true
            text: section.presenter.countedLine
            textFormat: Text.PlainText
            color: AppTheme.secondaryText
            font.pixelSize: 11
            elide: Text.ElideRight
        }
        Text {
            Layout.fillWidth: true
            text: qsTr("容量精度：%1").arg(section.presenter.precisionNote)
            textFormat: Text.PlainText
            color: AppTheme.secondaryText
            font.pixelSize: 11
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: qsTr("容量精度说明")
            Accessible.description: section.presenter.precisionNote
        }
        Text {
            objectName: "hardLinkNote"
            visible: text.length > 0
            Layout.fillWidth: true
            text: section.presenter.hardLinkNote
            textFormat: Text.PlainText
            color: AppTheme.secondaryText
            font.pixelSize: 11
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: qsTr("硬链接去重说明")
            Accessible.description: text
        }
        Text {
            objectName: "placeholderNote"
            visible: text.length > 0
            Layout.fillWidth: true
            text: section.presenter.placeholderNote
            textFormat: Text.PlainText
            color: AppTheme.secondaryText
            font.pixelSize: 11
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: qsTr("云端占位说明")
            Accessible.description: text
        }
    }
}
