import QtQuick
import Mirelune.Style

// Staggered reveal of one block of the cleanup results: fades in and rises 7 points, later positions
// waiting 0.035 s each (positions past 5 arrive together with 5). Under Reduce Motion all blocks
// appear at once.
Item {
    id: root
    property int index: 0
    property bool isRevealed: false
    property bool reduceMotion: AppTheme.reduceMotion
    default property alias content: holder.data
    readonly property int revealDelay: Math.min(index, 5) * 35
    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Item {
        id: holder
        width: root.width
        height: root.height
        opacity: 0
        y: 7
    }

    states: State {
        name: "revealed"
        when: root.isRevealed
        PropertyChanges { target: holder; opacity: 1; y: 0 }
    }
    transitions: Transition {
        SequentialAnimation {
            PauseAnimation { duration: root.reduceMotion ? 0 : root.revealDelay }
            ParallelAnimation {
                NumberAnimation {
                    target: holder; properties: "opacity,y"
                    duration: root.reduceMotion ? 10 : AppTheme.motions.scanReveal.duration
                    easing.type: root.reduceMotion ? Easing.Linear : AppTheme.motions.scanReveal.easing
                }
            }
        }
    }
}
