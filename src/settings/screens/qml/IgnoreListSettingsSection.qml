import QtQuick

// The settings page's card for the exact-match ignore list: its load state, its rules grouped by
// kind, withdrawing one rule or all of them, and the save alert. Given the app-wide ignore list.
Item {
    id: root
    property QtObject ignoreList

    implicitHeight: 0
}
