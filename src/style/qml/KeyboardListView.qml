import QtQuick
import Mirelune.Style

// A list the keyboard walks row by row. The list is one stop of the Tab chain: entering it focuses
// the selected row (`selectedIndex`) where the owner keeps one, else the row focused last (the first
// one at start); Tab and Shift+Tab then go from row to row in list
// order, also to rows not built yet, and leave the list past its ends; the arrow keys move to the
// row above or below and report it (`rowChosenByKeyboard`) so that the owner can select it. A
// delegate names the control that takes the focus as `focusTarget` (else the delegate itself takes
// it); that control is not a Tab stop of its own, and its focus ring scrolls it into view.
ListView {
    id: list
    // The row that holds, or last held, the focus.
    property int focusIndex: 0
    // The row the owner keeps selected, or -1.
    property int selectedIndex: -1
    signal rowChosenByKeyboard(int index)

    activeFocusOnTab: count > 0
    keyNavigationEnabled: false

    // Focuses the control of row `index`, building the row first; false when there is no such row.
    function focusRow(index, reason) {
        if (index < 0 || index >= count)
            return false
        positionViewAtIndex(index, ListView.Contain)
        const row = itemAtIndex(index)
        if (!row)
            return false
        focusIndex = index
        const target = row.focusTarget ?? row
        target.forceActiveFocus(reason)
        return true
    }

    // The row holding `item`, or -1.
    function rowIndexOf(item) {
        for (let current = item; current && current !== list; current = current.parent) {
            if (current.parent === list.contentItem)
                return indexAt(current.x + current.width / 2, current.y + current.height / 2)
        }
        return -1
    }

    function moveBy(step, reason) {
        return focusRow(Math.max(0, Math.min(count - 1, focusIndex)) + step, reason)
    }

    onCountChanged: {
        focusIndex = Math.max(0, Math.min(focusIndex, count - 1))
        Qt.callLater(list.orderRows)
    }

    // The built rows stand among the list's content in list order, as the Tab chain and assistive
    // technology meet them.
    function orderRows() { ListRowOrder.restack(list.contentItem) }
    Connections {
        target: list.contentItem
        // At once, so that a Tab pressed right after a row came finds it in its place.
        function onChildrenChanged() { list.orderRows() }
    }
    onContentYChanged: Qt.callLater(list.orderRows)

    // Entered by Tab or Shift+Tab: the selected row takes the focus, else the row focused last (the
    // list hands the focus to the row that had it, which need not be the selected one).
    onActiveFocusChanged: {
        const focused = Window.activeFocusItem
        if (!activeFocus || !focused || count === 0)
            return
        const byTab = focused.focusReason === Qt.TabFocusReason || focused.focusReason === Qt.BacktabFocusReason
        if (focused !== list && !byTab)
            return
        const wanted = selectedIndex >= 0 && selectedIndex < count ? selectedIndex : Math.min(focusIndex, count - 1)
        if (focused === list || rowIndexOf(focused) !== wanted)
            focusRow(wanted, byTab ? focused.focusReason : Qt.TabFocusReason)
    }

    Connections {
        target: list.Window.window
        function onActiveFocusItemChanged() {
            const index = list.rowIndexOf(list.Window.activeFocusItem)
            if (index >= 0)
                list.focusIndex = index
        }
    }

    Keys.onTabPressed: event => event.accepted = moveBy(1, Qt.TabFocusReason)
    Keys.onBacktabPressed: event => event.accepted = moveBy(-1, Qt.BacktabFocusReason)
    // The arrows are keyboard moves too, so the ring shows on the row they reach.
    Keys.onUpPressed: if (moveBy(-1, Qt.TabFocusReason)) rowChosenByKeyboard(focusIndex)
    Keys.onDownPressed: if (moveBy(1, Qt.TabFocusReason)) rowChosenByKeyboard(focusIndex)
}
