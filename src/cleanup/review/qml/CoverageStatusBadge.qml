import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets

// The coverage status of a scope as a small capsule; `tone` is a colour name of AppTheme. When an
// `explanation` is given it shows on hover and is the screen reader's description.
Rectangle {
    id: root
    property string text
    property string symbol
    property string tone: "secondaryText"
    property string explanation
    readonly property color tint: AppTheme[tone]

    radius: height / 2
    color: Qt.alpha(tint, 0.12)
    implicitWidth: row.implicitWidth + 16
    implicitHeight: row.implicitHeight + 8
    Accessible.role: Accessible.StaticText
    Accessible.name: text
    Accessible.description: explanation
    ToolTip.visible: hover.hovered && explanation !== ""
    ToolTip.text: explanation
    ToolTip.delay: 400

    HoverHandler { id: hover }

    RowLayout {
        id: row
        anchors.centerIn: parent
        spacing: 4
        SymbolImage {
            name: root.symbol
            size: 13
            color: root.tint
        }
        Text {
            objectName: "coverageBadgeText"
            text: root.text
            textFormat: Text.PlainText
            color: root.tint
            font.pixelSize: TextStyle.caption
            font.weight: Font.DemiBold
            Accessible.ignored: true
        }
    }
}
