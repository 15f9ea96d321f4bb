import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets

// One column of the scope boundary explanation: a tinted title with its symbol over a bulleted list.
SpaceAnalysisCard {
    id: root
    required property string title
    required property string symbol
    required property color tint
    required property var lines

    spacing: 8
    Accessible.role: Accessible.StaticText
    Accessible.name: title
    Accessible.description: lines.join(" ") + "，" + qsTr("空间分析范围边界说明")

    RowLayout {
        spacing: 6
        SymbolImage {
            name: root.symbol
            color: root.tint
            size: TextStyle.headline
        }
        Text {
            text: root.title
            textFormat: Text.PlainText
            color: root.tint
            font.pixelSize: TextStyle.headline
            font.weight: Font.DemiBold
            Accessible.ignored: true
        }
    }

    Repeater {
        model: root.lines
        delegate: RowLayout {
            required property string modelData
            Layout.fillWidth: true
            spacing: 8
            Text {
                Layout.alignment: Qt.AlignTop
                text: "•"
                textFormat: Text.PlainText
                color: root.tint
                font.pixelSize: TextStyle.callout
                Accessible.ignored: true
            }
            Text {
                Layout.fillWidth: true
                text: modelData
                textFormat: Text.PlainText
                color: AppTheme.secondaryText
                font.pixelSize: TextStyle.callout
                wrapMode: Text.Wrap
                Accessible.ignored: true
            }
        }
    }
}
