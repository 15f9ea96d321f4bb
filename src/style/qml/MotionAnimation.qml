import QtQuick
import Mirelune.Style

// A number animation with one of the named motions of AppTheme; a 0.01 s linear step under Reduce Motion.
NumberAnimation {
    property string motion: "selection"
    duration: AppTheme.motionDuration(motion)
    easing.type: AppTheme.motionEasing(motion)
    easing.overshoot: 0.8
}
