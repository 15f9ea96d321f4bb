import QtQuick
import QtQuick.Controls.Basic
import Mirelune.Style
import Mirelune.App
import Mirelune.Update

// The About window, sized exactly to its page. Escape closes it, unless the page's install
// confirmation is open and takes Escape as its answer. Its page gets an update flow model of its
// own, made when the window is built and discarded with it.
Window {
    id: window
    title: qsTr("关于 Mire Lune")
    color: AppTheme.obsidian
    width: content.implicitWidth
    height: content.implicitHeight
    minimumWidth: width
    maximumWidth: width
    minimumHeight: height
    maximumHeight: height

    Shortcut {
        sequences: [StandardKey.Cancel]
        enabled: !content.answersEscape
        onActivated: window.close()
    }
    InitialFocus { window: window }
    // When the control the keyboard was on goes away (a retry that starts the check again), the
    // focus goes to the page's control nearest to where it was.
    FocusKeeper {
        window: window
        area: content
        onNothingNear: FocusPlacement.placeFocusIn(window.contentItem, Qt.TabFocusReason)
    }

    AboutView {
        id: content
        objectName: "aboutView"
        anchors.fill: parent
        model: AppEnvironment.createUpdateFlowModel(content)
        iconSource: AppEnvironment.brandMarkUrl
    }
}
