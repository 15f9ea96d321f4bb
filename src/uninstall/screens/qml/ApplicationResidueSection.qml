import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets
import Mirelune.Uninstall

// "精确关联的残留" of the detail pane: progress while the leftover scan runs, then one tickable row
// per visible leftover or, when none is left, the coverage verdict, and the scan's access problems.
// `section` is the presenter's residue map and the rows its `residueRows`, whose rows stay as they are
// through a tick; ticks and "全部不选" go through `presenter`.
ColumnLayout {
    id: root
    property var section: ({})
    property ApplicationDetailPresenter presenter: null
    property var evidenceAction: function(residueID) {}
    readonly property string phase: section.phase ?? "idle"
    readonly property int rowCount: presenter ? presenter.residueRows.count : 0

    spacing: 8

    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        Text {
            text: qsTr("精确关联的残留")
            textFormat: Text.PlainText
            Accessible.role: Accessible.Heading
            Accessible.name: text
            color: AppTheme.primaryText
            font.pixelSize: TextStyle.headline
            font.weight: Font.DemiBold
        }
        Item { Layout.fillWidth: true }
        Text {
            objectName: "ignoredResidueCount"
            visible: text !== ""
            text: root.section.ignoredCountText ?? ""
            textFormat: Text.PlainText
            color: AppTheme.accent
            font.pixelSize: TextStyle.caption
        }
        Button {
            id: clearButton
            objectName: "clearResidueSelectionButton"
            FocusSafety.actsAtOnce: true
            visible: root.section.showsClearButton ?? false
            enabled: root.section.canClear ?? false
            flat: true
            text: qsTr("全部不选")
            font.pixelSize: TextStyle.callout
            Accessible.name: text
            contentItem: Text {
                text: clearButton.text
                textFormat: Text.PlainText
                font: clearButton.font
                color: clearButton.enabled ? AppTheme.accent : AppTheme.secondaryText
                opacity: clearButton.enabled ? 1 : 0.5
                Accessible.ignored: true
            }
            background: Item {}
            onClicked: if (root.presenter) root.presenter.clearResidueSelection()
            FocusRing { radius: 6 }
        }
    }

    RowLayout {
        objectName: "residueProgress"
        visible: root.phase !== "completed"
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: 16
        Layout.bottomMargin: 16
        spacing: 8
        BusyIndicator {
            running: parent.visible
            implicitWidth: 18
            implicitHeight: 18
            Accessible.ignored: true
        }
        Text {
            text: qsTr("正在按 Bundle Identifier 检查固定路径…")
            textFormat: Text.PlainText
            color: AppTheme.secondaryText
            font.pixelSize: TextStyle.callout
        }
    }

    Repeater {
        model: root.phase === "completed" && root.presenter ? root.presenter.residueRows : null
        ResidueRow {
            required property string residueID
            required residue
            required isSelected
            objectName: "residueRow"
            Layout.fillWidth: true
            selectionAction: function(selected) {
                if (root.presenter)
                    root.presenter.setResidueSelected(residueID, selected)
            }
            evidenceAction: function() { root.evidenceAction(residueID) }
        }
    }

    UninstallCoverageEmptyView {
        objectName: "residueEmptyView"
        visible: root.phase === "completed" && root.rowCount === 0
        Layout.fillWidth: true
        Layout.minimumHeight: 150
        summary: root.section.summary ?? ({})
        symbol: "checkmark.shield"
    }

    AccessIssueGroup {
        objectName: "residueAccessIssues"
        Layout.fillWidth: true
        section: root.section
    }
}
