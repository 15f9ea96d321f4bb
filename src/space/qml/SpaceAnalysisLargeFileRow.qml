import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Mirelune.Style
import Mirelune.Space

// One large file: its name with the placeholder and hard-link badges, the full path cut in the
// middle when too long, its allocated size and its modification time. No action of its own: the
// keyboard stops on it so that it can be read, and pressing it does nothing.
T.ItemDelegate {
    id: row
    required property int index
    required property string path
    required property string displayName
    required property string sizeText
    required property var allocatedBytes
    required property var logicalBytes
    required property var modifiedAt
    required property bool isHardLinked
    required property bool isDatalessPlaceholder
    required property SpaceAnalysisResultsPresenter presenter
    readonly property date modifiedTime: modifiedAt ?? new Date(NaN)

    objectName: "largeFileRow" + index
    implicitHeight: layout.implicitHeight + 4
    padding: 0
    focusPolicy: Qt.TabFocus
    Accessible.role: Accessible.ListItem
    Accessible.name: qsTr("大文件 %1").arg(displayName)
    Accessible.description: presenter.largeFileValue(path, allocatedBytes, logicalBytes, isDatalessPlaceholder,
                                                     isHardLinked, modifiedTime)

    RowLayout {
        id: layout
        y: 2
        width: row.width
        spacing: 16

        SymbolImage {
            name: "doc"
            color: AppTheme.accent
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.minimumWidth: 80
            spacing: 2
            RowLayout {
                Layout.fillWidth: true
                spacing: 4
                Text {
                    objectName: "largeFileName"
                    text: row.displayName
                    textFormat: Text.PlainText
                    color: AppTheme.primaryText
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    Layout.minimumWidth: 24
                    Layout.maximumWidth: implicitWidth
                    Accessible.ignored: true
                }
                SpaceAnalysisBadge {
                    objectName: "placeholderBadge"
                    visible: row.isDatalessPlaceholder
                    text: qsTr("云端占位未下载")
                    tint: AppTheme.warning
                    fillOpacity: 0.18
                    Accessible.ignored: true
                }
                SpaceAnalysisBadge {
                    objectName: "hardLinkBadge"
                    visible: row.isHardLinked
                    text: qsTr("硬链接共享")
                    tint: AppTheme.accent
                    fillOpacity: 0.16
                    Accessible.ignored: true
                }
                Item { Layout.fillWidth: true }
            }
            Text {
                objectName: "largeFilePath"
                Layout.fillWidth: true
                text: row.path
                textFormat: Text.PlainText
                color: AppTheme.secondaryText
                font.pixelSize: 11
                font.family: "monospace"
                maximumLineCount: 1
                elide: Text.ElideMiddle
                Accessible.ignored: true
            }
        }
        ColumnLayout {
            Layout.leftMargin: 8
            spacing: 2
            Text {
                Layout.alignment: Qt.AlignRight
                text: row.sizeText
                textFormat: Text.PlainText
                color: AppTheme.primaryText
                font.pixelSize: 13
                Accessible.ignored: true
            }
            Text {
                objectName: "largeFileTime"
                Layout.alignment: Qt.AlignRight
                text: row.presenter.modifiedText(row.modifiedTime)
                textFormat: Text.PlainText
                color: AppTheme.secondaryText
                font.pixelSize: 11
                Accessible.ignored: true
            }
        }
    }

    FocusRing { radius: 8 }
}
