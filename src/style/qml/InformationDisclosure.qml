import QtQuick
import QtQuick.Layouts
import Mirelune.Style

// An explanation block: a title and summary that expand to show the full content. Starts collapsed
// each time it is shown. Assistive technology reads the title as its name, then the summary and what
// pressing does: "展开查看完整说明" while collapsed, "收起完整说明" while expanded.
Rectangle {
    id: root
    property string title
    property string summary
    property string symbol: "info.circle"
    property color tint: AppTheme.accent
    // What assistive technology reads for the title; a block repeated on a screen names what it explains.
    property string accessibleName: title
    property alias isExpanded: header.expanded
    default property alias content: body.data

    function readWithSummary(hint) {
        return summary.length > 0 ? qsTr("%1，%2").arg(summary).arg(hint) : hint
    }

    radius: 11
    color: AppTheme.recessedSurface
    implicitWidth: column.implicitWidth + 32
    implicitHeight: column.implicitHeight + 32

    ColumnLayout {
        id: column
        x: 16
        y: 16
        width: root.width - 32
        spacing: 0

        DisclosureToggle {
            id: header
            objectName: "disclosureHeader"
            Layout.fillWidth: true
            accessibleName: root.accessibleName
            revealTarget: root
            // The summary shown under the title is read before the hint.
            expandHint: root.readWithSummary(qsTr("展开查看完整说明"))
            collapseHint: root.readWithSummary(qsTr("收起完整说明"))

            contentItem: RowLayout {
                spacing: 8
                SymbolImage {
                    name: root.symbol
                    color: root.tint
                    size: 15
                    Layout.preferredWidth: 18
                    Layout.alignment: Qt.AlignTop
                }
                ColumnLayout {
                    spacing: 2
                    Layout.fillWidth: true
                    Text {
                        text: root.title
                        textFormat: Text.PlainText
                        color: AppTheme.primaryText
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                        Layout.fillWidth: true
                        wrapMode: Text.Wrap
                    }
                    Text {
                        text: root.summary
                        textFormat: Text.PlainText
                        color: AppTheme.secondaryText
                        font.pixelSize: 11
                        Layout.fillWidth: true
                        wrapMode: Text.Wrap
                    }
                }
                SymbolImage {
                    name: header.chevron
                    color: AppTheme.secondaryText
                    size: 16
                    Layout.alignment: Qt.AlignTop
                }
            }
        }

        ColumnLayout {
            id: body
            visible: root.isExpanded
            Layout.fillWidth: true
            Layout.topMargin: 8
            spacing: 8
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 1
                color: Qt.rgba(1, 1, 1, 0.12)
            }
        }
    }
}
