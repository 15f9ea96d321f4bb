import QtQuick
import Mirelune.Style
import Mirelune.Cleanup.Widgets
import Mirelune.Uninstall

// An application's icon, read off the UI thread from its bundle at `path`, fitted into a square of
// `size` points; the generic application symbol while it loads and when the bundle gives none.
// Hidden from assistive technology: the name beside it says what it is.
Item {
    id: root
    property string path
    property real size: 64
    readonly property bool showsIcon: loader.hasIcon
    readonly property bool loading: loader.loading

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    ApplicationIconLoader {
        id: loader
        path: root.path
        pixelSize: Math.ceil(root.size * 2)
    }
    PreviewPicture {
        objectName: "applicationIconPicture"
        anchors.fill: parent
        visible: root.showsIcon
        image: loader.image
    }
    SymbolImage {
        objectName: "applicationIconSymbol"
        anchors.fill: parent
        visible: !root.showsIcon
        name: "app.dashed"
        size: root.size * 0.8
        color: AppTheme.secondaryText
    }
}
