import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets
import Mirelune.Cleanup.Review

// The left column of the review sheet: the location's risk and tick counter, the path search, the
// two buttons that tick or clear the whole location, and the list of the candidates the search keeps
// (or why there is none). Highlighting a row and ticking it are separate.
Rectangle {
    id: root
    required property CandidateReviewModel review

    color: AppTheme.reduceTransparency ? AppTheme.cardSurface : Qt.alpha(AppTheme.recessedSurface, 0.58 * AppTheme.recessedSurface.a)

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ColumnLayout {
            Layout.fillWidth: true
            Layout.margins: 16
            spacing: 8

            RowLayout {
                Layout.fillWidth: true
                RiskBadge { risk: root.review.risk }
                Item { Layout.fillWidth: true }
                NumericTransitionText {
                    objectName: "selectionCounter"
                    text: root.review.counterText
                    color: AppTheme.secondaryText
                    font.pixelSize: TextStyle.caption
                }
            }

            // The bare field, without a built-in placeholder that could read its text as markup.
            T.TextField {
                id: searchField
                objectName: "searchField"
                Layout.fillWidth: true
                readonly property string placeholder: qsTr("搜索完整路径")
                text: root.review.searchText
                onTextEdited: root.review.searchText = text
                color: AppTheme.primaryText
                font.pixelSize: TextStyle.body
                leftPadding: 30
                rightPadding: 8
                topPadding: 6
                bottomPadding: 6
                implicitHeight: contentHeight + topPadding + bottomPadding
                verticalAlignment: TextInput.AlignVCenter
                selectionColor: Qt.alpha(AppTheme.accent, 0.4)
                selectedTextColor: AppTheme.primaryText
                selectByMouse: true
                Accessible.name: qsTr("搜索候选文件完整路径")
                FocusRing { radius: 11 }
                background: Rectangle {
                    radius: 8
                    color: Qt.rgba(0, 0, 0, 0.22)
                    border.width: 1
                    border.color: searchField.activeFocus ? Qt.alpha(AppTheme.accent, 0.7) : Qt.rgba(1, 1, 1, 0.14)
                    Behavior on border.color { ColorAnimation { duration: AppTheme.motionDuration("hover") } }
                    SymbolImage {
                        anchors.left: parent.left
                        anchors.leftMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        name: "magnifyingglass"
                        size: 15
                        color: AppTheme.tertiaryText
                    }
                    // The placeholder, drawn here so that it stays plain text.
                    Text {
                        x: searchField.leftPadding
                        anchors.verticalCenter: parent.verticalCenter
                        visible: searchField.text === "" && !searchField.preeditText
                        text: searchField.placeholder
                        textFormat: Text.PlainText
                        color: AppTheme.tertiaryText
                        font: searchField.font
                        Accessible.ignored: true
                    }
                }
            }

            RowLayout {
                spacing: 8
                SymbolButton {
                    objectName: "clearSelectionButton"
                    FocusSafety.actsAtOnce: true
                    text: qsTr("清除选择")
                    enabled: root.review.canClearSelection
                    Accessible.name: qsTr("清除本类别全部清理选择")
                    Accessible.description: qsTr("取消勾选本类别中的全部候选")
                    HelpTip { text: qsTr("取消勾选本类别中的全部候选") }
                    onClicked: root.review.clearSelection()
                }
                SymbolButton {
                    objectName: "selectAllButton"
                    FocusSafety.actsAtOnce: true
                    text: qsTr("选择全部")
                    enabled: root.review.canSelectAll
                    Accessible.name: qsTr("选择本类别全部候选用于清理")
                    Accessible.description: qsTr("主动勾选本类别中的全部候选")
                    HelpTip { text: qsTr("主动勾选本类别中的全部候选") }
                    onClicked: root.review.selectAll()
                }
            }

            AbstractButton {
                id: clearSearch
                objectName: "clearSearchButton"
                visible: root.review.searchText !== ""
                hoverEnabled: true
                text: qsTr("清除搜索")
                Accessible.name: qsTr("清除候选路径搜索")
                Accessible.description: qsTr("恢复显示全部候选")
                onClicked: root.review.clearSearch()
                HelpTip { text: qsTr("恢复显示全部候选") }
                FocusRing { radius: 6 }
                contentItem: RowLayout {
                    spacing: 4
                    SymbolImage {
                        name: "xmark.circle"
                        size: 13
                        color: clearSearch.hovered ? AppTheme.accent : AppTheme.secondaryText
                    }
                    Text {
                        text: clearSearch.text
                        textFormat: Text.PlainText
                        color: clearSearch.hovered ? AppTheme.accent : AppTheme.secondaryText
                        font.pixelSize: TextStyle.caption
                        Accessible.ignored: true
                    }
                }
                background: null
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Qt.rgba(1, 1, 1, 0.1)
        }

        // Tab walks the rows in order and Space ticks the row whose box has the focus; the arrows
        // move the highlight with the focus.
        KeyboardListView {
            id: list
            objectName: "candidateList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: count > 0
            clip: true
            topMargin: 6
            bottomMargin: 6
            model: root.review.candidates
            boundsBehavior: Flickable.StopAtBounds
            Accessible.role: Accessible.List
            Accessible.name: qsTr("可清理项目候选列表")
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

            onRowChosenByKeyboard: index => root.review.highlightedCandidateID = itemAtIndex(index).candidateID

            Connections {
                target: root.review
                function onHighlightChanged() {
                    if (root.review.highlightedRow >= 0)
                        list.positionViewAtIndex(root.review.highlightedRow, ListView.Contain)
                }
            }

            delegate: CandidateReviewRow {
                required candidateID
                required fileName
                required path
                required sizeText
                required toggleLabel
                required isSelected
                width: ListView.view.width
                highlighted: candidateID === root.review.highlightedCandidateID
                onHighlightRequested: {
                    focusTarget.forceActiveFocus(Qt.MouseFocusReason)
                    root.review.highlightedCandidateID = candidateID
                }
                onSelectionToggled: selected => root.review.setCandidateSelected(candidateID, selected)
            }
        }

        ContentUnavailablePlaceholder {
            objectName: "listEmptyState"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: list.count === 0
            title: root.review.emptyState.title
            symbol: root.review.emptyState.symbol
            description: root.review.emptyState.description
        }
    }
}
