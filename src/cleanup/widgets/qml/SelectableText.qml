import QtQuick
import QtQuick.Layouts
import Mirelune.Style

// Read-only text the user can select and copy (paths, identifiers, error texts), always plain text,
// read by assistive technology as the text it shows. With `maximumLineCount` above 0 the text is
// cut after that many lines.
TextEdit {
    id: root
    property int maximumLineCount: 0
    readonly property real lineHeight: metrics.height

    readOnly: true
    selectByMouse: true
    textFormat: TextEdit.PlainText
    wrapMode: TextEdit.Wrap
    color: AppTheme.primaryText
    selectionColor: Qt.alpha(AppTheme.accent, 0.4)
    selectedTextColor: AppTheme.primaryText
    font.pixelSize: TextStyle.body
    clip: maximumLineCount > 0
    Layout.maximumHeight: maximumLineCount > 0 ? Math.ceil(lineHeight * maximumLineCount) : Number.POSITIVE_INFINITY

    FontMetrics {
        id: metrics
        font: root.font
    }
}
