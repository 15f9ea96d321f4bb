import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Space
import Mirelune.Cleanup.Widgets

// One sample path of a diagnosis category, with a button that shows it in the file manager while it
// still exists. Whether it exists is asked each time the row is made or shown again, and whenever the
// presenter asks every row to look again (the manual trash finished, the application became active).
// Assistive technology hears the path once: in the button's name while the button shows, else as the
// row's own element "样本路径".
RowLayout {
    id: row
    required property string path
    required property SpaceAnalysisDiagnosisPresenter presenter
    // Read again whenever the presenter's check count moves or the row is shown again.
    readonly property bool exists: presenter.sampleCheck >= 0 && row.visible && presenter.sampleExists(path)

    objectName: "sampleRow"
    Layout.fillWidth: true
    spacing: 4
    Accessible.role: Accessible.StaticText
    Accessible.name: qsTr("样本路径")
    Accessible.ignored: exists
    Accessible.description: presenter.sampleAccessibleValue(path, exists)

    Text {
        Layout.fillWidth: true
        text: row.path
        textFormat: Text.PlainText
        color: AppTheme.secondaryText
        font.family: TextStyle.monospaceFamily
        font.pixelSize: 11
        elide: Text.ElideMiddle
        maximumLineCount: 1
        Accessible.ignored: true
    }
    SpaceAnalysisTextButton {
        objectName: "revealSample"
        visible: row.exists
        text: qsTr("在文件管理器中显示")
        accessibleName: qsTr("在文件管理器中显示样本 ") + row.path
        accessibleHint: qsTr("只读定位，不移动、不删除、不修改任何文件")
        onClicked: row.presenter.reveal(row.path)
    }
}
