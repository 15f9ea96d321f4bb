import QtQuick
import Mirelune.Style

// A one-line value that, when it changes, rolls the new text in from below while the old one leaves
// upward (ease-out, 0.18 s; a 0.01 s step under Reduce Motion). An unchanged value does not move.
Item {
    id: root
    property string text
    property font font
    property color color: AppTheme.primaryText
    readonly property bool transitioning: roll.running
    readonly property string shownText: current.text

    implicitWidth: Math.max(current.implicitWidth, leaving.implicitWidth)
    implicitHeight: current.implicitHeight
    clip: true
    Accessible.ignored: true

    Text {
        id: leaving
        width: root.width
        opacity: 0
        textFormat: Text.PlainText
        font: root.font
        color: root.color
        elide: Text.ElideRight
    }
    Text {
        id: current
        width: root.width
        textFormat: Text.PlainText
        font: root.font
        color: root.color
        elide: Text.ElideRight
    }

    property bool ready: false

    onTextChanged: {
        if (!ready || root.text === current.text)
            return
        leaving.text = current.text
        current.text = root.text
        roll.restart()
    }
    Component.onCompleted: {
        current.text = root.text
        ready = true
    }

    ParallelAnimation {
        id: roll
        readonly property int duration: AppTheme.reduceMotion ? 10 : 180
        readonly property int easing: AppTheme.reduceMotion ? Easing.Linear : Easing.OutQuad
        NumberAnimation { target: leaving; property: "y"; from: 0; to: -root.height; duration: roll.duration; easing.type: roll.easing }
        NumberAnimation { target: leaving; property: "opacity"; from: 1; to: 0; duration: roll.duration; easing.type: roll.easing }
        NumberAnimation { target: current; property: "y"; from: root.height; to: 0; duration: roll.duration; easing.type: roll.easing }
        NumberAnimation { target: current; property: "opacity"; from: 0; to: 1; duration: roll.duration; easing.type: roll.easing }
    }
}
