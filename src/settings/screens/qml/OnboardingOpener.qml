pragma Singleton
import QtQuick

// The control that last asked to see the first-run guide again ("重新查看首次使用"), in whichever
// window it stands, so that the focus can go back to it once the guide ends. Null when the guide
// opened by itself.
QtObject {
    property Item control: null
}
