# The crawl's hold on the running application: starts over a fresh copy of the fixture home, settled
# readings, the steps a user takes (a press through the bus, a key, a click in the tray) and the
# way back to a state reached before, by Escape, by the page's own navigation, or by starting again
# and taking the same steps.

import os
import re
import sys
import time

import crawl_application
import crawl_bus
import crawl_cost
import crawl_stored
from crawl_bus import normalized

# Containers that tell controls of one name apart.
CONTAINER_ROLES = {"list", "tree", "tree table", "table", "page tab list", "menu bar"}
ROW_ROLES = {"list item", "tree item", "table row", "table cell"}


def trace(text):
    """A line on the crawl's progress, when CRAWL_TRACE is set."""
    if os.environ.get("CRAWL_TRACE"):
        print(f"{time.monotonic():.1f} {text}", file=sys.stderr, flush=True)


class ApplicationEnded(Exception):
    pass


# The words the application's own command to quit begins with, in a menu or on the tray's.
QUIT_WORDS = "退出"


def quits(step):
    """Whether `step` gives the application's own command to quit."""
    return normalized(step.entry or step.name or "").startswith(QUIT_WORDS)


def shape(node):
    """The roles of what an element holds, in order."""
    return tuple(child.role for child in node.children if child.present)


def like_siblings(node):
    """Whether `node` is one of several panels side by side that hold the same kinds of elements in the
    same order: rows of a list that the bus does not call a list."""
    if node.role != "panel" or node.parent is None or not node.children:
        return False
    mine = shape(node)
    return sum(1 for other in node.parent.children if other.role == "panel" and shape(other) == mine) >= 2


def navigation(node):
    """Whether `node` is one of a group of controls of which one is the selected section or tab."""
    return node.parent is not None and any(other.role == node.role and other.has("selected")
                                           for other in node.parent.children)


def selected_sections(window):
    return tuple(normalized(node.name) for node in window.shown()
                 if node.has("selected") and node.role in ("push button", "page tab", "toggle button"))


def identity(node):
    """What a control is, as the crawl tells controls apart: its window (with the section and tab
    shown, unless the control is one that chooses them), the dialogs, lists and named panels around
    it, and its role and name; a row (of a list, or one of like panels side by side) stands for every
    row, a control in a row for the same control of every row."""
    parts = []
    row = None
    in_dialog = any(around.role in crawl_bus.SCOPE_ROLES and around.parent is not None
                    and around.parent.role != "application" for around in node.ancestors())
    # A section's content lies in the window's panels; the menu bar and the sections' own buttons are
    # the same on every section.
    in_content = any(around.role == "panel" for around in node.ancestors())
    for around in reversed(list(node.ancestors())):
        if around.role == "application":
            continue
        if row is not None:
            continue
        if around.parent is not None and around.parent.role == "application":
            parts.append(("window", normalized(around.name)))
            if in_content and not in_dialog and not navigation(node):
                parts.append(("section",) + selected_sections(around))
        elif around.role in crawl_bus.SCOPE_ROLES or around.role in CONTAINER_ROLES:
            parts.append((around.role, normalized(around.name)))
        elif around.role in ROW_ROLES or like_siblings(around):
            row = around
            parts.append(("row",))
        elif around.role == "panel" and around.name:
            parts.append(("panel", normalized(around.name)))
    if node.role in ROW_ROLES and row is None:
        parts.append(("row",))
    elif row is not None:
        same = [other for other in row.walk() if other.role == node.role and other.is_control]
        parts.append((node.role, same.index(node) if node in same else 0))
    else:
        parts.append((node.role, normalized(node.name)))
    return tuple(parts)


def active_window(reading):
    shown = crawl_bus.windows(reading)
    for window in shown:
        if window.has("active"):
            return window
    return shown[-1] if shown else None


def screen_key(reading):
    """Which screen the user is on: the active window, the dialog or menu open in it, and the pages,
    tabs and sections selected in it."""
    window = active_window(reading)
    if window is None:
        return ("no window",)
    scope = crawl_bus.scope_of(window)
    key = [(window.role, normalized(window.name))]
    if scope is not window:
        key.append((scope.role, normalized(scope.name)))
    else:
        for node in window.shown():
            if node.has("selected") and node.role in ("push button", "page tab", "toggle button"):
                key.append(("selected", normalized(node.name)))
    return tuple(key)


def screen_title(reading):
    """A screen's name as a user says it: the window, the selected sections and tabs, the dialog."""
    window = active_window(reading)
    if window is None:
        return "(no window)"
    scope = crawl_bus.scope_of(window)
    parts = [window.name or window.role]
    for node in window.shown():
        if node.has("selected") and node.role in ("push button", "page tab", "toggle button"):
            parts.append(node.name.split("，")[0])
    if scope is not window:
        parts.append(scope.name or scope.role)
    return " › ".join(parts)


def pressable(node):
    """A control the keyboard can press: one that takes the focus, or that the bus can press. A combo
    box, slider or spin button is left out: a press or an arrow on it picks a value from its own list
    or scale, never another screen."""
    return (node.is_control and node.present and node.has("enabled")
            and node.role not in ("text", "entry", "combo box", "slider", "spin button")
            and (node.has("focusable") or any(action in node.actions for action in (
                "Press", "press", "click", "Toggle", "toggle", "activate", "Activate", "ShowMenu"))))


SHORTCUT = re.compile(r"(?:Ctrl|Control)\s*\+?\s*([0-9A-Za-z])")


def shortcuts(scope):
    """The keys the screen says it answers (\"快捷键 Ctrl 1\"), as a screen reader reads them out, each
    with the name of the control that says it."""
    found = {}
    for node in scope.shown():
        for text in (node.description, node.name):
            for match in SHORTCUT.finditer(text or ""):
                found.setdefault(match.group(1), node.name)
    return list(found.items())


def controls(reading):
    """The controls of the active window's scope, with the states that show a choice."""
    window = active_window(reading)
    if window is None:
        return frozenset()
    scope = crawl_bus.scope_of(window)
    return frozenset((identity(node), normalized(node.name),
                      tuple(sorted(node.states & {"checked", "expanded", "selected"})))
                     for node in scope.shown() if node.is_control)


def candidates(reading):
    """What the crawl may press on the screen read: each control with its place among those of its
    kind, and the shortcuts the screen says it answers."""
    found = []
    window = active_window(reading)
    if window is None:
        return found
    scope = crawl_bus.scope_of(window)
    seen = {}
    for node in scope.shown():
        if pressable(node):
            kind = identity(node)
            seen[kind] = seen.get(kind, -1) + 1
            found.append((kind, seen[kind], node.role, node.name, navigation(node)))
    for key, name in shortcuts(scope):
        found.append((("shortcut", key, name), 0, "shortcut", "Ctrl+" + key, False))
    return found


class Step:
    """One thing the user does: a press of a control through the bus, keys, or a click in the tray."""

    def __init__(self, kind, label, identity=None, ordinal=0, keys=(), entry=None, navigation=False, name=None):
        # Whether the step chooses a section or tab of the window, which it offers on every page.
        self.navigation = navigation
        self.kind = kind
        self.label = label
        self.identity = identity
        self.ordinal = ordinal
        self.keys = keys
        self.entry = entry
        # The control's name as first read, numbers marked: what finds it when the screen around it
        # changed so that its place no longer tells it (a row beside it opened).
        self.name = normalized(name) if name is not None else None
        # Whether taking the step changed what the home keeps, when it was first taken.
        self.wrote = False
        # Whether taking the step again may undo what it did (a tick box, a switch, a disclosure, the
        # tray icon that opens and closes its panel): steps taken again with it may well lead elsewhere.
        self.toggles = kind == "tray icon"

    def __repr__(self):
        return self.label


class State:
    """A state the crawl reached: a screen, or a screen's content after a press changed it."""

    def __init__(self, reading, path, template, parent=None):
        self.key = screen_key(reading)
        self.title = screen_title(reading)
        self.path = list(path)
        self.template = template
        self.parent = parent
        # A shorter way to the state, when it is a section the start offers directly.
        self.short_path = None
        # For a dialog or menu the keyboard opened: the part of the window its opener lay in, where
        # the focus goes back once a press closes it (crawl_checks.region_of).
        self.opener_region = None
        self.candidates = candidates(reading)
        # When the application last showed the state (Session.moment), the start and what the home kept
        # then: from there on, the steps that reached it are expected to reach it again.
        self.reached = None


class Session:
    """The application as the crawl drives it: one start at a time."""

    def __init__(self, executable, log_folder, tray_host):
        self.executable = executable
        self.home = None
        self.log_folder = log_folder
        self.tray = tray_host
        self.application = None
        self.template = None
        self.starts = 0
        self.path = []
        self.reading = None
        self.read_after = -1
        self.stored = None
        # The steps seen to lead from one screen to another without writing anything: screen -> [(step,
        # screen it led to)].
        self.ways = {}
        # How many times something the home keeps was seen to change: with the start's number, the
        # moment a state was reached (`moment`).
        self.writes = 0
        # The states found unreachable again within a start, told once each.
        self.told_unreachable = set()
        # Whether the last press was on a control the keyboard cannot reach, out of the Tab chain (a
        # menu bar's title, which F10 stands for), pressed as a screen reader or a pointer presses it.
        self.pressed_off_keyboard = False
        # Whether the last step gave the application's own command to quit.
        self.asked_to_quit = False
        # What went wrong outside any one screen's checks: the application ending on the way back to a
        # screen, a sanitizer's report in a run's log.
        self.failures = []

    # Starting and reading.

    def start(self, template):
        """Starts the application in the home of `template` (home, fixture), copied afresh from its
        fixture."""
        with crawl_cost.measured("start of the application (whole)"):
            self._start(template)

    def _start(self, template):
        self.stop()
        self.starts += 1
        self.asked_to_quit = False
        trace(f"start {self.starts} over {template[1]}")
        self.template = template
        self.home = template[0]
        self.application = crawl_application.Application(self.executable, template[1], self.home,
                                                         self.log_folder, self.starts)
        crawl_bus.keys_taken = self.application.keys_handled
        crawl_bus.popups_moving = self.application.popups_moving
        if not self.application.wait_on_bus():
            ending = self.application.how_it_ended() or "it did not come up on the bus: " + self.application.log()
            raise ApplicationEnded(f"start {self.starts} of the application ended: {ending}")
        self.path = []
        self.settle(lambda reading: crawl_bus.focused_in(reading) is not None)
        self.stored = crawl_stored.Stored(self.home)

    def stop(self):
        """Ends the running application, as the crawl's own step; a sanitizer's report in the log of
        its run is a failure however it ended."""
        if self.application is None:
            return
        ending = self.unasked_end("what the crawl did since it last read the screen")
        if ending:
            self.failures.append(ending)
        with crawl_cost.measured("stopping the application"):
            self.application.stop()
        crawl_bus.keys_taken = None
        crawl_bus.popups_moving = None
        report = self.application.sanitizer_report()
        if report and not self.application.end_told:
            self.failures.append(f"start {self.application.number} of the application wrote a sanitizer's report "
                                 f"into its log:\n{report}")
        self.application = None

    def ended(self):
        """ApplicationEnded, telling how the application ended."""
        return ApplicationEnded(f"the application ended ({self.application.how_it_ended()})")

    def unasked_end(self, doing):
        """The words for the application's end while the crawl was `doing` something, once a run: an end
        the crawl did not ask for with the application's own command to quit, or one that was not
        clean (an exit status other than 0, a signal, a sanitizer's report). None when it runs, ended
        as asked, or was told already."""
        application = self.application
        if application is None or application.running() or application.end_told:
            return None
        application.end_told = True
        if self.asked_to_quit and application.ended_cleanly():
            return None
        asked = " after its own command to quit" if self.asked_to_quit else ""
        return f"{doing} ended the application{asked}: {application.how_it_ended()}"

    def settle(self, until=None, limit_seconds=30.0, stable=True, patience=None):
        """A settled reading of the application, kept in `reading`; with `until`, one where it holds, as
        long as the limit allows (without `stable`, the first such reading)."""
        if not self.application.running():
            raise self.ended()
        self.application.accessible = crawl_bus.application_of(self.application.pid) or self.application.accessible
        began = time.monotonic()
        reading, settled = crawl_bus.Settled(self.application.accessible, limit_seconds,
                                             self.application.running).read(until, stable, patience)
        if not settled:
            trace("the screen did not settle")
        elif time.monotonic() - began > 3:
            trace(f"settled after {time.monotonic() - began:.1f} s")
        if reading is None or not self.application.running():
            raise self.ended()
        shown = crawl_bus.windows(reading)
        if shown and not any(window.has("active") for window in shown) and self.application.focus_top_window():
            # A window closed and left the keyboard with none: the window under it has it now.
            trace("the keyboard given to the topmost window")
            return self.settle(until, limit_seconds, stable, patience)
        self.reading = reading
        self.read_after = crawl_bus.actions_sent
        return reading

    def current(self):
        """The reading of the screen, read again only when something was sent since the last one."""
        if self.reading is None or self.read_after != crawl_bus.actions_sent:
            self.settle()
        return self.reading

    def settle_unless_ended(self):
        """A settled reading, or None when the application ended meanwhile."""
        try:
            return self.settle()
        except ApplicationEnded:
            return None

    def stored_changes(self):
        """What changed in the home since the last look."""
        now = crawl_stored.Stored(self.home)
        changes = now.changes_since(self.stored)
        self.keep_stored(now, changes)
        return changes

    def keep_stored(self, now, changes):
        """Takes `now` as the last look at the home, with what changed since the one before."""
        if changes:
            self.writes += 1
        self.stored = now

    def moment(self):
        """Where the run stands: the start, and how many changes to what the home keeps it has seen."""
        return (self.starts, self.writes)

    def arrived(self, state):
        """The application shows `state`: it stands there at this moment."""
        self.path = list(state.path)
        state.reached = self.moment()

    def unreachable_again(self, state, steps, origin):
        """A screen this start showed, not shown again by the same steps from the same screen while
        nothing the home keeps changed meanwhile: the application refused the way it offered before. Steps
        that undo themselves when taken twice are not held to it."""
        if state.reached != self.moment() or any(step.toggles for step in steps) or state.key in self.told_unreachable:
            return
        self.told_unreachable.add(state.key)
        self.failures.append(f"{state.title}: this start showed it by {state.path}, and with nothing the home keeps "
                             f"changed since, {steps} from {origin} now lead to {screen_title(self.reading)}: "
                             "the screen could not be reached again")

    # Steps.

    def find(self, step, reading=None):
        window = active_window(reading or self.reading)
        if window is None:
            return None
        shown = [node for node in crawl_bus.scope_of(window).shown() if pressable(node)]
        matches = [node for node in shown if identity(node) == step.identity]
        if matches:
            return matches[step.ordinal] if step.ordinal < len(matches) else matches[0]
        role = step.identity[-1][0] if step.identity else None
        named = [node for node in shown if node.role == role and normalized(node.name) == step.name]
        return named[0] if step.name and len(named) == 1 else None

    def take(self, step, node=None, settle=True, from_keyboard=True, then=None):
        """Takes `step` now; False when its control is not there. Without `from_keyboard`, a control is
        focused through the bus alone before Space presses it: quicker, for steps on the way to a
        screen, where how the focus came there does not matter."""
        trace(f"step {step.label}")
        self.pressed_off_keyboard = False
        self.asked_to_quit = quits(step)
        if step.kind == "press":
            node = node or self.find(step)
            if node is None:
                return False
            step.toggles = step.toggles or bool(node.states & {"expandable", "checkable"}) or (
                node.role in crawl_bus.STATE_CHANGING_ROLES)
            self.press(node, from_keyboard)
        elif step.kind == "keys":
            for name, modifiers in step.keys:
                crawl_bus.key(name, modifiers)
        elif step.kind == "tray icon":
            service = self.tray.item_of(self.application.pid)
            if service is None:
                return False
            self.tray.click_icon(service)
        elif step.kind == "tray menu":
            service = self.tray.item_of(self.application.pid)
            entries = dict(self.tray.menu_entries(service)) if service else {}
            if step.entry not in entries:
                return False
            self.tray.choose(service, entries[step.entry])
        self.path.append(step)
        if then is not None:
            # On the way through known steps: the first reading that offers the next one will do.
            # A screen that has stood still a while without it will not offer it.
            self.settle(lambda reading: self.find(then, reading) is not None, limit_seconds=10.0, stable=False,
                        patience=1.5)
        elif settle:
            self.settle()
        return True

    def replay(self, path):
        """Takes the steps of `path` one after the other, only the last from the keyboard; False when a
        step's control is not there."""
        for index, step in enumerate(path):
            last = index == len(path) - 1
            following = None if last or path[index + 1].kind != "press" else path[index + 1]
            if not self.take(step, from_keyboard=last, then=following):
                return False
        return True

    def press(self, node, from_keyboard=True):
        """Presses a control as a keyboard user does: the focus is put on it through the bus, and Space
        pressed. The bus's own press action does nothing on this toolkit's buttons, so it is only the
        way for a control that cannot take the focus."""
        self.pressed_off_keyboard = not node.has("focusable")
        if not (crawl_bus.grab_focus(node) and crawl_bus.wait_for_focus(node)):
            trace(f"{node.label()} does not take the focus; pressed through the bus")
            self.pressed_off_keyboard = True
            crawl_bus.press(node)
            return
        if from_keyboard and not self.pressed_off_keyboard:
            # The focus put there through the bus is not the keyboard's, and a control shows its ring and
            # hands a keyboard focus on to what it opens only for a focus from the keyboard: Tab away
            # and back, as a user who tabbed to it has it. A control neither Tab nor Shift+Tab comes
            # back to is out of the Tab chain, whatever the bus says.
            forward, backward = ("Tab", ()), ("Tab", ("Shift_L",))
            self.pressed_off_keyboard = True
            for away, back in ((forward, backward), (backward, forward)):
                crawl_bus.key(*away)
                # Where the control is the only stop of its window, Tab leaves the focus on it: the wait is
                # short, and keys reach the application in order, so a late move away is still undone by
                # the key that comes back.
                crawl_bus.wait_for_focus(node, limit_seconds=2.0, focused=False)
                crawl_bus.key(*back)
                if crawl_bus.wait_for_focus(node):
                    self.pressed_off_keyboard = False
                    break
                crawl_bus.grab_focus(node)
                crawl_bus.wait_for_focus(node)
        crawl_bus.key("space")

    # Coming back.

    def at(self, state, needing=None):
        """Whether the screen is `state`'s, and, with `needing`, offers that step's control. What the
        screen shows besides may have moved on since the state was first reached (a rule withdrawn, a
        row opened): each check and press compares what it changes with what was there just before it."""
        if screen_key(self.reading) != state.key:
            return False
        return needing is None or needing.kind != "press" or self.find(needing) is not None

    def resume(self, state, needing=None):
        """From a screen on the way to `state` (the dialog that closed over its page, the page a press
        changed), takes again the steps from there, when none of them changed what the home keeps the
        first time. Whether the steps reached `state` is checked, so a screen that looks the same but
        is not fails here and the caller goes on another way."""
        screen = screen_key(self.reading)
        ancestor = state.parent
        while ancestor is not None:
            rest = state.path[len(ancestor.path):]
            if screen == ancestor.key and rest and not any(step.wrote for step in rest) and (
                    rest[0].kind != "press" or self.find(rest[0]) is not None):
                trace(f"resuming from {ancestor.title} by {rest}")
                with crawl_cost.measured("resume (steps taken again)"):
                    replayed = self.replay(rest)
                    if replayed and self.at(state, needing):
                        self.arrived(state)
                        return True
                    trace(f"  resume failed: replayed {replayed}, now {screen_key(self.reading)}")
                    if not self.at(state):
                        self.unreachable_again(state, rest, ancestor.title)
                return False
            ancestor = ancestor.parent
        return False

    def learn_way(self, screen, step, reached):
        ways = self.ways.setdefault(screen, [])
        if all(known.label != step.label or to != reached for known, to in ways):
            ways.append((step, reached))

    def route(self, targets, longest=4):
        """The shortest known way of steps from the screen shown to one of `targets`, or None."""
        start = screen_key(self.reading)
        if start in targets:
            return []
        paths = {start: []}
        frontier = [start]
        while frontier:
            following = []
            for screen in frontier:
                if len(paths[screen]) >= longest:
                    continue
                for step, reached in self.ways.get(screen, []):
                    if reached in paths:
                        continue
                    paths[reached] = paths[screen] + [step]
                    if reached in targets:
                        return paths[reached]
                    following.append(reached)
            frontier = following
        return None

    def travel(self, state, needing):
        """Takes the shortest known way to `state`'s screen or to one on the way to it, then the
        state's own steps from there; False when there is none or it did not lead there."""
        targets = {state.key}
        ancestor = state.parent
        while ancestor is not None:
            targets.add(ancestor.key)
            ancestor = ancestor.parent
        way = self.route(targets)
        if not way:
            return False
        trace(f"travelling from {screen_key(self.reading)} by {way}")
        with crawl_cost.measured("travel (known steps)"):
            for step in way:
                if not self.take(step, from_keyboard=False):
                    return False
            if self.at(state, needing):
                self.arrived(state)
                return True
            return self.resume(state, needing)

    def restart_reason(self, state, needing):
        """Why `restore` has to start the application again to reach `state`."""
        if self.application is None or not self.application.running():
            return "the application had ended"
        if self.template != state.template:
            return "the state is on another start's home"
        if screen_key(self.reading) == state.key:
            return "on the state's screen, without the control to press"
        return "no way back to the state's screen without starting again"

    def restore(self, state, needing=None):
        """Brings the application to `state`'s screen, offering the control of the step `needing` when
        given: by Escape out of what opened over it, by the steps from a screen on the way to it, else
        by starting again over the fixture and taking the steps that reached it. False when it cannot
        be reached."""
        with crawl_cost.measured("restore (whole)"):
            return self._restore(state, needing)

    def _restore(self, state, needing):
        if self.application is not None and self.application.running() and self.template == state.template:
            try:
                self.current()
                if self.at(state, needing):
                    return True
                # Out of what opened over the way to the state, one Escape at a time, until the screen
                # is the state's or one on the way to it, from where its steps are taken again.
                for _ in range(4):
                    if self.resume(state, needing):
                        return True
                    key_before = screen_key(self.reading)
                    window = active_window(self.reading)
                    if window is None or (crawl_bus.scope_of(window) is window and
                                          len(crawl_bus.windows(self.reading)) <= 1):
                        break
                    crawl_bus.key("Escape")
                    self.settle()
                    if self.at(state, needing):
                        self.arrived(state)
                        return True
                    if screen_key(self.reading) == key_before:
                        break
                if self.travel(state, needing):
                    return True
                # The way to the state taken from here: the sections and pages on it are reached by
                # the window's own navigation, without starting again.
                path = state.short_path or state.path
                if path and all(step.navigation for step in path[:-1]) and self.find(path[0]) is not None:
                    origin = screen_title(self.reading)
                    if self.replay(path) and self.at(state, needing):
                        self.arrived(state)
                        return True
                    if not self.at(state):
                        self.unreachable_again(state, path, origin)
            except ApplicationEnded:
                pass
        ending = self.unasked_end(f"coming back to {state.title} by {state.path}")
        if ending:
            self.failures.append(ending)
        crawl_cost.restarted(self.restart_reason(state, needing))
        if os.environ.get("CRAWL_TRACE") and self.application is not None and self.reading is not None:
            shown = [(window.name, sorted(window.states & {"active", "showing", "visible"}))
                     for window in crawl_bus.windows(self.reading)]
            trace(f"starting again: now {screen_key(self.reading)} windows {shown}; want {state.key} "
                  f"by {state.path}, needing {needing}")
        for path in ([state.short_path, state.path] if state.short_path else [state.path]):
            self.start(state.template)
            if self.replay(path) and self.at(state, needing):
                self.arrived(state)
                self.stored_changes()
                return True
        return False
