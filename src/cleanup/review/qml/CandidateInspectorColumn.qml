import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets
import Mirelune.Cleanup.Review

// The right column of the review sheet: the action bar for the highlighted candidate, then its
// inspector in a scroll view, or a placeholder while nothing is highlighted.
Item {
    id: root
    required property CandidateReviewModel review

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        CandidateDetailActionBar {
            id: actionBar
            objectName: "actionBar"
            Layout.fillWidth: true
            hasCandidate: root.review.hasHighlightedCandidate
            onRevealRequested: root.review.revealHighlighted()
            onPreviewRequested: root.review.previewHighlighted()
            onIgnoreCandidateRequested: root.review.requestIgnore("candidate")
            onIgnorePathRequested: root.review.requestIgnore("path")
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Qt.rgba(1, 1, 1, 0.1)
        }

        ScrollView {
            id: scroller
            objectName: "inspectorScroller"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: root.review.hasHighlightedCandidate
            contentWidth: availableWidth
            contentHeight: inspector.implicitHeight + 48
            ScrollBar.vertical.policy: ScrollBar.AlwaysOn
            ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

            CandidateDetailInspector {
                id: inspector
                objectName: "inspector"
                x: 24
                y: 24
                width: scroller.availableWidth - 48
                detail: root.review.inspector
                opacity: root.review.hasHighlightedCandidate ? 1 : 0
                Behavior on opacity { MotionAnimation { motion: "hover" } }
            }
        }

        ContentUnavailablePlaceholder {
            objectName: "inspectorEmptyState"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: !root.review.hasHighlightedCandidate
            title: qsTr("选择一个候选查看证据")
            symbol: "sidebar.right"
            description: qsTr("在左侧高亮候选不会自动勾选，也不会执行清理。")
        }
    }
}
