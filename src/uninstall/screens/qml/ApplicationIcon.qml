import QtQuick
import Mirelune.Style
import Mirelune.Uninstall

// An application's icon, read off the UI thread from its bundle at `path`, fitted into a square of
// `size` points; the generic application symbol while it loads and when the bundle gives none.
// Hidden from assistive technology: the name beside it says what it is.
Item {
    id: root
    property string path
    property real size: 64
    readonly property bool showsIcon: image.status === Image.Ready && image.implicitWidth > 1

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    Image {
        id: image
        objectName: "applicationIconImage"
        anchors.fill: parent
        asynchronous: true
        cache: false
        fillMode: Image.PreserveAspectFit
        smooth: true
        mipmap: true
        sourceSize: Qt.size(root.size * 2, root.size * 2)
        source: root.path !== "" ? ApplicationIconSource.url(root.path) : ""
        visible: root.showsIcon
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
