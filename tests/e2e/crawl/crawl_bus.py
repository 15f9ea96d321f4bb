# The running application read through the desktop's accessibility bus as plain values, and what a
# screen-reader user does to it: a press through an element's Action interface, a key through the
# bus's key synthesis. A screen is read until two readings in a row agree and the bus told of no move of
# the focus or of a window while the second was taken, so that one moment is read while the
# application's live parts (sampling, timers, animations) change texts by themselves.

import os
import re
import sys
import time

import pyatspi
from gi.repository import GLib

import crawl_cost

# The states a reading keeps.
STATES = {
    "focused": pyatspi.STATE_FOCUSED,
    "focusable": pyatspi.STATE_FOCUSABLE,
    "visible": pyatspi.STATE_VISIBLE,
    "showing": pyatspi.STATE_SHOWING,
    "enabled": pyatspi.STATE_ENABLED,
    "checked": pyatspi.STATE_CHECKED,
    "checkable": pyatspi.STATE_CHECKABLE,
    "pressed": pyatspi.STATE_PRESSED,
    "indeterminate": pyatspi.STATE_INDETERMINATE,
    "expandable": pyatspi.STATE_EXPANDABLE,
    "expanded": pyatspi.STATE_EXPANDED,
    "collapsed": pyatspi.STATE_COLLAPSED,
    "selectable": pyatspi.STATE_SELECTABLE,
    "selected": pyatspi.STATE_SELECTED,
    "active": pyatspi.STATE_ACTIVE,
    "editable": pyatspi.STATE_EDITABLE,
    "modal": pyatspi.STATE_MODAL,
}

# What the application tells the bus as the user moves: an element took the focus, a window opened,
# closed or became active. The live parts of a screen (sampled figures, rows rebuilt with them) tell of
# new names and elements many times a second; a reading compares those itself.
CHANGE_EVENTS = ("object:state-changed:focused", "window")

# Deeper than any screen of the application; a cycle in what the bus answers ends here.
MAX_DEPTH = 80

# The keys the crawl sends, by their X key symbols.
KEYS = {
    "Return": 0xFF0D,
    "space": 0x0020,
    "Escape": 0xFF1B,
    "Tab": 0xFF09,
    "F10": 0xFFC7,
    "Up": 0xFF52,
    "Down": 0xFF54,
    "Left": 0xFF51,
    "Right": 0xFF53,
    "Control_L": 0xFFE3,
    "Shift_L": 0xFFE1,
}

# The roles a user acts on.
CONTROL_ROLES = {
    "push button", "toggle button", "check box", "radio button", "list item", "page tab", "menu item",
    "combo box", "link", "slider", "spin button", "tree item", "table cell", "check menu item",
    "radio menu item",
}
# Controls that change a state when pressed or arrowed, by what they are.
STATE_CHANGING_ROLES = {"check box", "radio button", "toggle button", "slider", "spin button", "combo box",
                        "check menu item", "radio menu item"}
# Where the user is: a window and what opens over its content.
SCOPE_ROLES = {"dialog", "alert", "file chooser", "menu", "popup menu", "window"}
TEXT_ROLES = {"label", "static", "heading", "paragraph"}

DIGITS = re.compile(r"[0-9０-９]+([.,:][0-9]+)*")


def normalized(text):
    """A name as it stays across moments: numbers (times, sizes, counts) stand as one mark."""
    return DIGITS.sub("#", (text or "").strip())


def text_of(accessible):
    """The text a text area holds, which a reader says after its name; empty for any other element."""
    if accessible.getRoleName() not in ("text", "entry"):
        return ""
    try:
        text = accessible.queryText()
        return text.getText(0, text.characterCount) or ""
    except NotImplementedError:
        return ""


class Node:
    """One element as the bus gave it at one reading."""

    __slots__ = ("role", "name", "description", "text", "states", "extents", "actions", "children",
                 "parent", "accessible", "index", "errors")

    def __init__(self, accessible, parent, index):
        self.accessible = accessible
        self.parent = parent
        self.index = index
        self.children = []
        self.actions = []
        self.extents = None
        self.errors = []

    def has(self, state):
        return state in self.states

    @property
    def present(self):
        """Shown in its window or scrolled out of its view, as opposed to hidden."""
        return self.extents is not None and self.extents[2] > 0 and self.extents[3] > 0

    @property
    def is_control(self):
        return self.role in CONTROL_ROLES or (self.role in ("text", "entry", "password text")
                                              and self.has("editable"))

    def walk(self):
        yield self
        for child in self.children:
            yield from child.walk()

    def shown(self):
        """Itself and the elements inside that are present, a hidden element's own elements left out."""
        if not self.present and self.parent is not None:
            return
        yield self
        for child in self.children:
            yield from child.shown()

    def ancestors(self):
        node = self.parent
        while node is not None:
            yield node
            node = node.parent

    def path(self):
        """The element's place: the indices from the application down."""
        indices = []
        node = self
        while node.parent is not None:
            indices.append(node.index)
            node = node.parent
        return tuple(reversed(indices))

    def label(self):
        text = f'{self.role} "{self.name[:80]}"'
        return text

    def where(self):
        """The element and the named elements around it, outermost first: how a finding names it."""
        around = [node for node in reversed(list(self.ancestors())) if node.role != "application"
                  and (node.name or node.role in SCOPE_ROLES)]
        return " > ".join([node.label() for node in around] + [self.label()])

    def to_json(self):
        return {
            "role": self.role,
            "name": self.name,
            "description": self.description,
            "text": self.text,
            "states": sorted(self.states),
            "extents": list(self.extents) if self.extents else None,
            "actions": self.actions,
            "children": [child.to_json() for child in self.children],
        }


def _extents(accessible, states):
    """Where the element lies on the screen; None when it offers no place. The bus library keeps the
    interfaces an element offered when it was first asked, and the toolkit offers a place only to an
    element that has a size: an element first read while hidden is asked again once it says it is
    shown."""
    for attempt in (1, 2):
        try:
            box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            return (box.x, box.y, box.width, box.height)
        except NotImplementedError:
            if attempt == 2 or not states & {"showing", "visible"}:
                return None
            accessible.clear_cache()
    return None


def read(accessible, parent=None, index=0, depth=0, errors=None):
    """The element and everything inside it as plain values; None when it cannot be read. What the
    bus answered with an error instead of an element is listed in the root's `errors` as (where,
    error): an element that left the bus meanwhile is gone from the next reading, one that errors
    stays in it."""
    root = errors is None
    if root:
        errors = []
    node = _read_node(accessible, parent, index, depth, errors)
    if root and node is not None:
        node.errors = errors
    return node


def _place(parent, index):
    return f"{parent.where() if parent is not None else '(the desktop)'} > element {index}"


def _read_node(accessible, parent, index, depth, errors):
    try:
        node = Node(accessible, parent, index)
        node.role = accessible.getRoleName()
        node.name = accessible.name or ""
        node.description = accessible.description or ""
        node.text = text_of(accessible) if node.role in ("text", "entry") else ""
        state_set = accessible.getState()
        node.states = {name for name, state in STATES.items() if state_set.contains(state)}
        if node.role != "application":
            node.extents = _extents(accessible, node.states)
        if node.role in CONTROL_ROLES or node.role in ("text", "entry"):
            try:
                action = accessible.queryAction()
                node.actions = [action.getName(i) for i in range(action.nActions)]
            except NotImplementedError:
                node.actions = []
        count = accessible.childCount
    except Exception as error:
        errors.append((_place(parent, index), _error_text(error)))
        return None
    # Of the application's windows, only the active one is read through: the others stand behind it.
    # In a window with a dialog or menu open over its content, only what is open is read.
    window = parent is not None and parent.role == "application"
    if window and not node.has("active"):
        return node
    if (node.role == "application" or node.has("visible") or node.extents) and depth < MAX_DEPTH:
        children = []
        for child_index in range(count):
            try:
                child = accessible.getChildAtIndex(child_index)
            except Exception as error:
                errors.append((_place(node, child_index), _error_text(error)))
                child = None
            if child is not None:
                children.append((child_index, child))
        if window:
            opened = [(index, child) for index, child in children if _opened_over_content(child)]
            children = opened or children
        for child_index, child in children:
            child_node = _read_node(child, node, child_index, depth + 1, errors)
            if child_node is not None:
                node.children.append(child_node)
    return node


def _error_text(error):
    return f"{type(error).__name__}: {str(error).strip()[:300]}"


def _opened_over_content(accessible):
    try:
        return accessible.getRoleName() in SCOPE_ROLES and accessible.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def application_of(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        candidate = desktop.getChildAtIndex(index)
        try:
            if candidate is not None and candidate.get_process_id() == pid:
                return candidate
        except Exception:
            continue
    return None


def shows_a_window(application_accessible):
    """Whether the application has a window shown, asked of its windows alone."""
    try:
        for index in range(application_accessible.childCount):
            state = application_accessible.getChildAtIndex(index).getState()
            if state.contains(pyatspi.STATE_SHOWING) or state.contains(pyatspi.STATE_VISIBLE):
                return True
    except Exception:
        return False
    return False


def windows(application_node):
    """The application's windows that are shown."""
    return [child for child in application_node.children if child.has("showing") or child.has("visible")]


def scope_of(window):
    """Where the user is inside `window`: the innermost dialog, alert or menu shown over its content,
    else the window itself. An alert that holds no control is a note said out in the content (a
    desktop action that failed), not a place the user is taken to."""
    found = window
    for node in window.shown():
        if (node is not window and node.role in SCOPE_ROLES and node.has("showing")
                and (node.role != "alert" or any(inner.is_control for inner in node.walk() if inner is not node))):
            found = node
    return found


def focused_in(root):
    """The deepest element under `root` that says it has the focus."""
    found = None
    for node in root.walk():
        if node.has("focused"):
            found = node
    return found


def signature(application_node):
    """What a reading says as it stays across moments: elements, their normalized names, the states that
    show a choice or a place, and where they are. Descriptions and numbers change by themselves."""
    parts = [("errors",) + tuple(application_node.errors)]
    for window in windows(application_node):
        for node in window.shown():
            depth = len(node.path())
            kept = sorted(node.states & {"focused", "selected", "checked", "expanded", "showing", "active",
                                         "enabled"})
            parts.append((depth, node.role, normalized(node.name), tuple(kept), node.extents))
    return tuple(parts)


def press(node):
    """Presses the element as a screen reader does, through its first action that acts."""
    _sent()
    action = node.accessible.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    for wanted in ("Press", "press", "click", "Toggle", "toggle", "activate", "Activate", "ShowMenu"):
        if wanted in names:
            action.doAction(names.index(wanted))
            return wanted
    raise RuntimeError(f"no action that presses {node.label()}: {names}")


def grab_focus(node):
    _sent()
    try:
        return node.accessible.queryComponent().grabFocus()
    except Exception:
        return False


_display = None

# How many presses, keys and focus moves the crawl has sent: a reading taken since the last one is
# still the screen's.
actions_sent = 0


def _sent():
    global actions_sent, _focus_taken_when_sent
    actions_sent += 1
    changes_heard()
    _focus_taken_when_sent = _focus_taken


def keycode(name):
    """The X key code of a named key, or of a letter or digit, on the test's server."""
    global _display
    if _display is None:
        from Xlib import display as xdisplay
        _display = xdisplay.Display()
    return _display.keysym_to_keycode(KEYS[name] if name in KEYS else ord(name.lower()))


def wait_for_focus(node, limit_seconds=10.0, focused=True):
    """Waits until the element says it has the focus, or, with `focused` false, that it has not and the
    element that took it has told so (so that its word is not taken for the answer to what is sent
    next); False when it does not within the limit, left the bus, or another element took the focus
    since the crawl last sent something."""
    deadline = time.monotonic() + limit_seconds
    has = None
    while time.monotonic() < deadline:
        moved = changes_heard() is not None and _focus_taken > _focus_taken_when_sent
        try:
            has = node.accessible.getState().contains(pyatspi.STATE_FOCUSED)
        except Exception:
            return False
        if focused and has:
            return True
        if not focused and not has and moved:
            return True
        if focused and moved:
            # The focus moved since, and not here.
            return False
        time.sleep(0.02)
    return has is not None and has == focused


# How many key releases the application has taken so far, as it tells (raises when it cannot; below 0
# while none of its windows has the keyboard); None where nothing tells it. A key sent reaches the
# application through the key synthesis and the X server, apart from the bus: until the application has
# taken it, a reading of the bus shows the screen before it.
keys_taken = None
# How many of the application's popups are on their way in or out, as it tells (raises when it cannot);
# None where nothing tells it. A popup fading out still reads on the bus as it stood.
popups_moving = None
# The longest wait for a key that the application never takes (it went to no window of its own).
KEY_LOST_SECONDS = 10.0


def key(name, modifiers=()):
    """Sends a key press and release, modifiers held around it, through the bus's key synthesis (XTest
    on this server), and returns once the application has taken them."""
    _sent()
    taken = _keys_taken()
    for modifier in modifiers:
        pyatspi.Registry.generateKeyboardEvent(keycode(modifier), None, pyatspi.KEY_PRESS)
    pyatspi.Registry.generateKeyboardEvent(keycode(name), None, pyatspi.KEY_PRESSRELEASE)
    for modifier in reversed(modifiers):
        pyatspi.Registry.generateKeyboardEvent(keycode(modifier), None, pyatspi.KEY_RELEASE)
    if taken is not None and taken >= 0:
        with crawl_cost.measured("key taken by the application"):
            _await_keys_taken(taken + 1 + len(modifiers), name)


def _moving():
    if popups_moving is None:
        return False
    try:
        return popups_moving() > 0
    except Exception:
        return False


def _keys_taken():
    if keys_taken is None:
        return None
    try:
        return keys_taken()
    except Exception:
        return None


def _await_keys_taken(wanted, name):
    deadline = time.monotonic() + KEY_LOST_SECONDS
    while True:
        taken = _keys_taken()
        if taken is None or taken < 0 or taken >= wanted:
            return
        if time.monotonic() > deadline:
            if os.environ.get("CRAWL_TRACE"):
                print(f"the key {name} did not reach the application", file=sys.stderr, flush=True)
            return
        time.sleep(0.005)


_changes_heard = 0
# How many times an element told that it took the focus, and how many had when the crawl last sent
# something.
_focus_taken = 0
_focus_taken_when_sent = 0


_last_heard = []


def _heard(event):
    global _changes_heard, _focus_taken
    _changes_heard += 1
    if os.environ.get("CRAWL_TRACE"):
        try:
            source = f"{event.source.getRoleName()} {event.source.name[:40]}"
        except Exception:
            source = "?"
        _last_heard.append(f"{event.type} {event.detail1} {source}")
        del _last_heard[:-6]
    if event.type == "object:state-changed:focused" and event.detail1:
        _focus_taken += 1


def listen():
    """Starts counting the changes applications tell the bus; before the application starts, which asks
    the bus which events anyone listens to."""
    pyatspi.Registry.registerEventListener(_heard, *CHANGE_EVENTS)


def changes_heard():
    """How many changes the bus has told of so far, everything it has delivered taken in."""
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)
    return _changes_heard


class Settled:
    """Readings of the application until two in a row agree."""

    def __init__(self, application_accessible, limit_seconds=30.0, running=lambda: True):
        self.application = application_accessible
        self.limit = limit_seconds
        self.running = running

    def read(self, until=None, stable=True, patience=None):
        """One settled reading; with `until`, also waits until `until(reading)` holds. Without `stable`,
        the first reading where `until` holds will do; with `patience`, a screen that stood still that
        many seconds without `until` holding is given up on. Returns the reading and whether it settled
        (False: the screen kept changing until the limit, or `until` never held)."""
        with crawl_cost.measured("settle"):
            return self._read(until, stable, patience)

    def _read(self, until, stable, patience):
        deadline = time.monotonic() + self.limit
        previous = None
        last_two = (None, None)
        still_since = None
        while True:
            heard_before = changes_heard()
            with crawl_cost.measured("tree read (in settles)"):
                reading = read(self.application)
            if reading is not None:
                current = signature(reading)
                # Read twice alike, and no element took the focus and no window came or went while
                # the second reading was taken.
                still = current == previous and changes_heard() == heard_before and not _moving()
                if (still or not stable) and (until is None or until(reading)):
                    return reading, True
                if not still:
                    still_since = None
                elif still_since is None:
                    still_since = time.monotonic()
                elif patience is not None and time.monotonic() - still_since > patience:
                    # Still, and still not what was waited for: it is not coming.
                    return reading, False
                last_two = (previous, current)
                previous = current
            if time.monotonic() > deadline or not self.running():
                if os.environ.get("CRAWL_TRACE") and reading is not None and last_two[0] is not None:
                    before, after = last_two
                    print(f"unsettled: {[part for part in before if part not in after][:4]} -> "
                          f"{[part for part in after if part not in before][:4]}; heard {_last_heard}",
                          file=sys.stderr, flush=True)
                return reading, False
            # The bus answers between readings: a pause of a frame, so that a reading is not taken in
            # the same instant as the last.
            time.sleep(0.05)
