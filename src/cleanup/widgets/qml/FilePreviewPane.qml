import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets

// A read-only preview of one file, made by the caller from the file's own bytes: a picture
// ("image", already decoded), the start of a text file shown as plain text ("text"), or only its
// name, size and type ("summary"). Nothing here opens, reads or decodes the file.
Rectangle {
    id: root
    property string kind: "summary"
    property string fileName
    property string sizeText
    property string kindText
    property string text
    // The decoded picture (a QImage); nothing for the other kinds.
    property var picture
    // Why only part of the file is shown; empty when nothing is left out.
    property string note

    signal closeRequested()

    readonly property bool showsImage: kind === "image" && pictureView.hasImage
    readonly property bool showsText: kind === "text"

    objectName: "filePreviewPane"
    radius: 11
    color: AppTheme.recessedSurface
    implicitWidth: 420
    implicitHeight: 360
    // The line under the name: the kind and the size. The dialog that shows the pane names it and
    // says this line as its description, so the pane has no name of its own.
    readonly property string factsText: kindText === "" ? sizeText : kindText + " · " + sizeText

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            SymbolImage {
                name: "eye"
                size: TextStyle.title3
                color: AppTheme.accent
                Accessible.ignored: true
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    objectName: "filePreviewName"
                    Layout.fillWidth: true
                    text: root.fileName
                    textFormat: Text.PlainText
                    elide: Text.ElideMiddle
                    color: AppTheme.primaryText
                    font.pixelSize: TextStyle.headline
                    font.weight: Font.DemiBold
                }
                Text {
                    objectName: "filePreviewFacts"
                    Layout.fillWidth: true
                    text: root.factsText
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: AppTheme.secondaryText
                    font.pixelSize: TextStyle.caption
                }
            }
            SymbolButton {
                objectName: "filePreviewClose"
                text: qsTr("关闭预览")
                symbol: "xmark.circle.fill"
                onClicked: root.closeRequested()
            }
        }

        PreviewPicture {
            id: pictureView
            objectName: "filePreviewImage"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: root.showsImage
            image: root.kind === "image" ? root.picture : undefined
            Accessible.role: Accessible.Graphic
            Accessible.name: root.fileName
        }

        ScrollView {
            id: scroller
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: root.showsText
            clip: true
            TextEdit {
                objectName: "filePreviewText"
                width: scroller.availableWidth
                text: root.showsText ? root.text : ""
                textFormat: TextEdit.PlainText
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.WrapAnywhere
                color: AppTheme.primaryText
                selectionColor: Qt.alpha(AppTheme.accent, 0.4)
                font.family: TextStyle.monospaceFamily
                font.pixelSize: TextStyle.caption
            }
        }

        Text {
            objectName: "filePreviewNoContent"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: !root.showsImage && !root.showsText
            text: qsTr("此文件没有可显示的内容预览，仅列出名称、大小和类型。")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            color: AppTheme.secondaryText
            font.pixelSize: TextStyle.callout
        }

        Text {
            objectName: "filePreviewNote"
            Layout.fillWidth: true
            visible: root.note !== ""
            text: root.note
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: AppTheme.warning
            font.pixelSize: TextStyle.caption
        }
    }
}
