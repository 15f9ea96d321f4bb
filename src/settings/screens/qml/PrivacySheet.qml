import QtQuick

// Presents the privacy page over its host's window, modal, until its "关闭" or Escape.
Item {
    id: root

    signal closed()

    function open() {}
}
