import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets

// The collapsed list of the access problems a leftover or background-item scan recorded, one
// selectable monospaced line each, under a title in the warning colour. `section` is the
// ApplicationDetailPresenter's section map; nothing shows while it has no lines.
DisclosureGroup {
    id: root
    property var section: ({})
    readonly property var lines: section.issueLines ?? []

    visible: lines.length > 0
    title: section.issuesTitle ?? ""
    contentSpacing: 4

    titleColor: AppTheme.warning
    Repeater {
        model: root.lines
        SelectableText {
            required property string modelData
            Layout.fillWidth: true
            text: modelData
            color: AppTheme.secondaryText
            font.pixelSize: TextStyle.caption
            font.family: "monospace"
        }
    }
}
