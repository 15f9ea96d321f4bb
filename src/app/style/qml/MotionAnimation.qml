import QtQuick
import Mirelune.Style

// A number animation with one of the named motions of AppTheme; none under Reduce Motion, where the
// value lands at once, in the same frame as the change that moved it.
NumberAnimation {
    property string motion: "selection"
    duration: AppTheme.motionDuration(motion)
    easing.type: AppTheme.motionEasing(motion)
    easing.overshoot: 0.8
}
