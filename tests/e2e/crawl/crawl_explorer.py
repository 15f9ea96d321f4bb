# The crawl itself: from each state it presses every control that may open another screen, once per
# kind of control, and records every screen it reaches; on a screen as it opens it checks the focus,
# that every text drawn is on the bus and that the bus answers for every element, and presses Return
# and Space there; after every press it checks where the keyboard went; the keyboard checks run where
# the screen has what they need (a menu bar, an option group, a dialog with a button that leaves it).
# What it could not do (come back to a screen, run a check there) fails as what it found does.

import crawl_bus
import crawl_checks
import crawl_cost
import crawl_pixels
import crawl_stored
from crawl_bus import normalized
from crawl_session import (ApplicationEnded, State, Step, active_window, candidates, controls, identity,
                           pressable, screen_key, trace)

class Screen:
    def __init__(self, state, reached_by):
        self.title = state.title
        self.key = state.key
        self.path = [step.label for step in (state.short_path or state.path)]
        self.reached_by = reached_by
        self.trees = []
        self.findings = []
        self.notes = []

    def find(self, where, what):
        self.findings.append({"where": where, "what": what})

    def to_json(self):
        return {"title": self.title, "path": self.path, "trees": self.trees, "findings": self.findings,
                "notes": self.notes}


class Explorer:
    def __init__(self, session):
        self.session = session
        self.screens = {}
        self.order = []
        self.pressed = set()
        self.known = set()
        self.menu_bars_checked = set()
        self.groups_checked = set()
        self.dialogs_checked = set()
        # Called once a screen has been checked, with nothing.
        self.screen_opened = lambda: None
        # What went wrong outside any one screen: shared with the session, which finds some of it.
        self.failures = session.failures

    # Entry points.

    def crawl_start(self, template, with_tray):
        """Starts over `template` and crawls everything reachable from there."""
        self.session.start(template)
        root = self.new_state(parent=None)
        self.root = root
        if screen_key(self.session.reading) not in self.screens:
            self.open_screen(root, "the start")
        if with_tray:
            root.candidates.append((("tray", "icon"), 0, "tray icon", "托盘图标", False))
            service = self.session.tray.item_of(self.session.application.pid)
            if service is None:
                self.find(root, "(the tray)", "the application showed no tray item")
            else:
                for label, _ in self.session.tray.menu_entries(service):
                    root.candidates.append((("tray", "menu", label), 0, "tray menu", label, False))
        self.explore(root)

    # Exploring.

    def new_state(self, parent, step=None):
        path = parent.path + [step] if parent is not None else []
        state = State(self.session.reading, path, self.session.template, parent)
        state.reached = self.session.moment()
        return state

    def screen_of(self, state):
        return self.screens.get(state.key)

    def identities(self):
        window = active_window(self.session.reading)
        if window is None:
            return set()
        return {identity(node) for node in crawl_bus.scope_of(window).shown() if pressable(node)}

    def step_for(self, candidate):
        found, ordinal, role, name, navigates = candidate
        if role == "tray icon":
            return Step("tray icon", "托盘图标")
        if role == "tray menu":
            return Step("tray menu", f"托盘菜单 \"{name}\"", entry=name)
        if role == "shortcut":
            step = Step("keys", name, found, keys=((found[1], ("Control_L",)),))
            # The control that says it answers the key: what the key gives.
            step.name = normalized(found[2])
            return step
        return Step("press", f'{role} "{name}"', found, ordinal, navigation=navigates, name=name)

    @staticmethod
    def leaving_first(found):
        """The candidates with a dialog's buttons that leave it without acting first: what a dialog's
        other buttons do (a confirmation that clears or moves) then comes after everything else on it."""
        return sorted(found, key=lambda candidate: not any(
            candidate[3].strip().startswith(name) for name in crawl_checks.LEAVING_NAMES))

    def explore(self, state):
        self.known |= {candidate[0] for candidate in state.candidates}
        queue = self.leaving_first(state.candidates)
        looked_again = False
        wrote = False
        while True:
            if not queue:
                # A second look: what came on after the screen was first read. Not after a press here
                # wrote: what it cleared or moved is gone until the application starts afresh, and
                # what it shows instead was read as the press's result.
                if looked_again or wrote:
                    return
                if not self.session.restore(state):
                    self.find(state, "(the way back)", f"could not come back to this screen by {state.path} to look "
                                                       "for controls that came on after it opened")
                    return
                looked_again = True
                queue = [found for found in candidates(self.session.reading)
                         if found[0] not in self.pressed and found not in state.candidates]
                state.candidates += queue
                self.known |= {found[0] for found in queue}
                continue
            candidate = queue.pop(0)
            if candidate[0] in self.pressed:
                continue
            step = self.step_for(candidate)
            if not self.session.restore(state, step):
                if self.session.at(state):
                    # The screen no longer offers it: it came and went with what the screen showed.
                    continue
                self.find(state, "(the way back)", f"could not come back to this screen by {state.path} to press "
                                                   f"{candidate[2]} \"{candidate[3]}\"")
                return
            node = self.session.find(step) if step.kind == "press" else None
            self.pressed.add(candidate[0])
            before = crawl_stored.Stored(self.session.home)
            shown_before = controls(self.session.reading)
            try:
                with crawl_cost.measured("press to explore"):
                    taken = self.session.take(step, node)
                if not taken:
                    continue
            except ApplicationEnded:
                ending = self.session.unasked_end(f"pressing {step.label}")
                if ending:
                    self.find(state, node.where() if node is not None else "(the application)", ending)
                self.session.stop()
                continue
            self.after_press(state, step, node, before, shown_before)
            wrote = wrote or step.wrote

    def child_of(self, state, step, node=None):
        child = self.new_state(state, step)
        if node is not None and not self.session.pressed_off_keyboard:
            child.opener_region = crawl_checks.region_of(node)
        if step.kind == "press" and state is not self.root and any(
                candidate[0] == step.identity for candidate in self.root.candidates):
            child.short_path = self.root.path + [step]
        elif state.short_path:
            child.short_path = state.short_path + [step]
        return child

    def after_press(self, state, step, node, before, shown_before):
        new_key = screen_key(self.session.reading)
        if node is not None and not self.session.pressed_off_keyboard and not (
                new_key != state.key and new_key not in self.screens):
            # A screen that opens is checked as it opens; after any other press the keyboard is where
            # the press acted.
            with crawl_cost.measured("check: focus after the press"):
                for where, what in self.focus_after_press(state, node):
                    self.find(state, where, what)
        reading = self.session.reading
        changes = self.session.stored_changes()
        step.wrote = bool(changes)
        new_key = screen_key(reading)
        if new_key != state.key and not step.wrote:
            self.session.learn_way(state.key, step, new_key)
        fresh = self.identities() - self.known
        if step.kind == "keys":
            # A section or tab chosen by its shortcut leaves the keyboard on a control of it, in view.
            for where, what in crawl_checks.focus_after_shortcut(step.label, reading):
                self.find(state, where, what)
        if new_key != state.key:
            child = self.child_of(state, step, node)
            if new_key not in self.screens:
                self.open_screen(child, step.label)
                self.explore(child)
            elif fresh:
                self.view(child)
                self.explore(child)
            return
        if fresh:
            child = self.child_of(state, step, node)
            self.view(child)
            self.explore(child)
        elif node is not None:
            self.undo(step, node, before, shown_before)

    def undo(self, step, node, before, shown_before):
        """Puts back what a press changed in place: a disclosure, a tick box or a switch pressed again,
        an option group's earlier choice pressed. Once the screen shows again what it showed before the
        press, what the press wrote is put back too."""
        if node.role == "radio button":
            earlier = [other for other in (node.parent.children if node.parent else []) if other.has("checked")]
            again = self.find_like(earlier[0]) if earlier else None
            if again is not None:
                self.session.press(again)
                self.session.settle()
        elif node.states & {"expandable", "checkable"} or node.role in crawl_bus.STATE_CHANGING_ROLES:
            again = self.session.find(step)
            if again is not None:
                self.session.take(step, again)
        # A setting put back is as the fixture had it, though written down now.
        now = crawl_stored.Stored(self.session.home)
        if controls(self.session.reading) == shown_before and now.changes_since(before, trends=False):
            now.put_back(before)
        now = crawl_stored.Stored(self.session.home)
        self.session.keep_stored(now, now.changes_since(self.session.stored))

    def focus_after_press(self, state, node):
        """What is wrong with where the keyboard went after the press of `node` on `state`'s screen, once
        the screen has stood still with it so (a dialog fading out still stands in a reading while the
        focus is back on the page)."""
        openers = []
        around = state
        while around is not None:
            openers.append(around.opener_region)
            around = around.parent
        findings = crawl_checks.focus_after_press(node, openers, self.session.reading)
        if findings:
            self.session.settle(lambda reading: not crawl_checks.focus_after_press(node, openers, reading),
                                limit_seconds=10.0, patience=2.0)
            findings = crawl_checks.focus_after_press(node, openers, self.session.reading)
        return findings

    def find(self, state, where, what):
        """A finding on `state`'s screen, or on the crawl as a whole before the screen was recorded."""
        screen = self.screen_of(state)
        if screen is not None:
            screen.find(where, what)
        else:
            self.failures.append(f"{where}: {what}")

    def view(self, state):
        """A state of a screen's content after a press: its tree is held to the rules as well, and so is
        what it draws."""
        screen = self.screen_of(state)
        window = active_window(self.session.reading)
        if screen is not None and window is not None:
            screen.trees.append(crawl_bus.scope_of(window).to_json())
            self.bus_answers_and_texts(state)

    def bus_answers_and_texts(self, state):
        """Every element of the screen answers on the bus, and every text the window draws is said there:
        a text missing in two settled readings in a row is a finding."""
        reading = self.session.reading
        for where, error in reading.errors:
            self.find(state, where, f"the element errors on the bus instead of answering: {error}")
        with crawl_cost.measured("check: drawn texts on the bus"):
            missing = None
            for _ in range(2):
                window = active_window(self.session.reading)
                try:
                    drawn = self.session.application.drawn_texts()
                except Exception as error:
                    self.find(state, "(the application)", f"the application did not tell what it draws: {error}")
                    return
                now = {item["text"]: (part, item["rect"]) for item, part in crawl_checks.texts_not_on_the_bus(window, drawn)}
                missing = now if missing is None else {text: found for text, found in now.items() if text in missing}
                if not missing:
                    return
                self.session.settle()
            for text, (part, rect) in sorted(missing.items()):
                self.find(state, window.where(), f"the text \"{text[:160]}\" drawn at {rect} is not on the bus "
                                                 f"(nothing there says \"{part}\")")

    # A screen as it opens.

    def open_screen(self, state, reached_by):
        trace(f"screen {state.title}")
        screen = Screen(state, reached_by)
        self.screens[state.key] = screen
        self.order.append(state.key)
        reading = self.session.reading
        window = active_window(reading)
        if window is None:
            screen.find("(the application)", "no window is shown")
            return
        scope = crawl_bus.scope_of(window)
        screen.trees.append(scope.to_json())
        findings, focus = crawl_checks.opening_focus(scope, by_keyboard=not self.session.pressed_off_keyboard)
        self.bus_answers_and_texts(state)
        for where, what in findings:
            screen.find(where, what)
        opener = state.path[-1] if state.path else None
        via_state_changing = opener is not None and opener.kind == "press" and opener.identity[-1][0] in \
            crawl_bus.STATE_CHANGING_ROLES
        # A screen that leaves the focus on the control that opened it (a section of the window) gets
        # Return and Space where the crawl already pressed.
        kept_on_opener = (focus is not None and opener is not None and opener.kind == "press"
                          and identity(focus) == opener.identity)
        if not kept_on_opener:
            with crawl_cost.measured("check: Return and Space"):
                self.return_and_space(state, screen, focus, scope, via_state_changing)
        if any(node.role == "menu bar" for node in window.shown()) and normalized(window.name) not in self.menu_bars_checked:
            self.menu_bars_checked.add(normalized(window.name))
            with crawl_cost.measured("check: F10 menu"):
                self.application_menu(state, screen)
        with crawl_cost.measured("check: option groups"):
            self.option_groups(state, screen, scope)
        if scope is not window and scope.role in ("dialog", "alert", "file chooser") and not (
                focus is not None and crawl_checks.leaving_button(scope) is not None
                and focus.name == crawl_checks.leaving_button(scope).name):
            # Unless Return has already been pressed on the focused button that leaves the dialog.
            with crawl_cost.measured("check: Return in dialogs"):
                self.return_in_dialog(state, screen, scope)
        self.screen_opened()

    def return_and_space(self, state, screen, focus, scope, via_state_changing):
        """Return, then Space, on the opening focus change nothing kept."""
        trace("Return and Space at the opening")
        if focus is None:
            return
        save_panel = any(node.role in ("text", "entry") and node.has("editable") for node in scope.shown()) and any(
            node.role in ("list", "tree", "table") for node in scope.shown())
        for name in ("Return", "space"):
            if name == "space" and not self.session.at(state):
                # Return pressed the control and nothing kept changed: Space presses it the same way.
                return
            if not self.session.restore(state):
                screen.find("(the way back)", f"could not open the screen again to press {name} on its opening focus")
                return
            before = crawl_stored.Stored(self.session.home)
            crawl_bus.key(name)
            if self.session.settle_unless_ended() is None:
                ending = self.session.unasked_end(f"{name} on the opening focus {focus.label()}")
                if ending:
                    screen.find(focus.where(), ending)
                continue
            now = crawl_stored.Stored(self.session.home)
            changes = now.changes_since(before)
            self.session.stored = now
            leaving = crawl_checks.leaving_button(scope) if scope.role in ("dialog", "alert", "file chooser") else None
            if (name == "Return" and not changes and leaving is not None and focus.name == leaving.name
                    and screen_key(self.session.reading) == state.key):
                screen.find(focus.where(), f"Return on the focused {focus.label()} leaves the dialog open")
            if not changes:
                continue
            if save_panel and now.added_files_only(before, changes):
                screen.notes.append(f"{name} on the opening focus of a save panel wrote the chosen file")
            elif via_state_changing and scope.role in ("alert", "dialog"):
                screen.notes.append(f"{name} on the opening focus confirmed the switch that opened this alert: "
                                    + "; ".join(changes))
            else:
                screen.find(focus.where(), f"{name} on the opening focus changed what is kept: " + "; ".join(changes))

    def application_menu(self, state, screen):
        """F10 opens the application menu, the arrows move in it, Escape closes it and gives the focus
        back, and Return chooses."""
        trace("the application menu from F10")
        if not self.session.restore(state):
            screen.find("(the way back)", "could not open the screen again to check F10 and the application menu")
            return
        window = active_window(self.session.reading)
        before = crawl_bus.focused_in(window)
        crawl_bus.key("F10")
        reading = self.session.settle()
        window = active_window(reading)
        menu = self.open_menu(window)
        if menu is None:
            screen.find(window.where(), "F10 does not open the application menu")
            return
        first = crawl_bus.focused_in(menu)
        if first is None or first is menu:
            screen.find(menu.where(), "the application menu opened by F10 has no focused item")
            first = None
        elif not crawl_pixels.ring_drawn(first.extents, menu.extents)[0]:
            screen.find(first.where(), "no focus ring is drawn around the item F10 focused in the application menu")
        crawl_bus.key("Down")
        reading = self.session.settle()
        second = crawl_bus.focused_in(self.open_menu(active_window(reading)) or active_window(reading))
        if first is not None and (second is None or second.name == first.name):
            screen.find(menu.where(), "the Down arrow does not move to the next item of the application menu")
        crawl_bus.key("Escape")
        reading = self.session.settle()
        window = active_window(reading)
        if self.open_menu(window) is not None:
            screen.find(menu.where(), "Escape does not close the application menu")
        after = crawl_bus.focused_in(window)
        if before is not None and (after is None or (identity(after), after.name) != (identity(before), before.name)):
            screen.find(window.where(), f"after Escape closes the application menu the focus is on "
                                        f"{after.label() if after else 'nothing'}, not back on {before.label()}")
        if not self.session.restore(state):
            screen.find("(the way back)", "could not open the screen again to check Return in the application menu")
            return
        crawl_bus.key("F10")
        self.session.settle()
        crawl_bus.key("Return")
        reading = self.session.settle_unless_ended()
        if reading is None:
            ending = self.session.unasked_end("Return on the application menu's first item")
            if ending:
                screen.find(menu.where(), ending)
        elif self.open_menu(active_window(reading)) is not None:
            screen.find(menu.where(), "Return does not choose the focused item of the application menu")

    @staticmethod
    def open_menu(window):
        if window is None:
            return None
        for node in window.shown():
            if node.role in ("menu", "popup menu") and node.has("showing"):
                return node
        return None

    def option_groups(self, state, screen, scope):
        """An option group is one Tab stop, and the arrow keys move its choice."""
        for group in crawl_checks.option_groups(scope):
            group_identity = identity(group[0])[:-1] + (tuple(normalized(node.name) for node in group),)
            if group_identity in self.groups_checked:
                continue
            self.groups_checked.add(group_identity)
            names = [node.name for node in group]
            if not self.session.restore(state):
                screen.find("(the way back)", f"could not open the screen again to check the option group {names}")
                return
            chosen = self.find_like(group[0])
            if chosen is None:
                screen.find(group[0].where(), f"the option group {names} was not there again to check")
                continue
            crawl_bus.grab_focus(chosen)
            self.session.settle()
            crawl_bus.key("Tab")
            reading = self.session.settle()
            focus = crawl_bus.focused_in(active_window(reading))
            if focus is not None and focus.role == "radio button" and focus.name in names:
                screen.find(focus.where(), f"each choice of the option group {names} is a Tab stop of its own")
            if not self.session.restore(state):
                screen.find("(the way back)", f"could not open the screen again to move the option group {names}")
                return
            chosen = self.find_like(group[0])
            if chosen is None:
                screen.find(group[0].where(), f"the option group {names} was not there again to move")
                continue
            checked_before = [node.name for node in chosen.parent.children if node.has("checked")]
            before = crawl_stored.Stored(self.session.home)
            shown_before = controls(self.session.reading)
            crawl_bus.grab_focus(chosen)
            self.session.settle()
            # One arrow at a time: two would go round a group of two choices and back.
            moved_choice = False
            for arrow in ("Right", "Down"):
                crawl_bus.key(arrow)
                self.session.settle()
                moved = self.find_like(group[0])
                checked_after = [node.name for node in moved.parent.children if node.has("checked")] if moved else []
                if checked_after != checked_before:
                    moved_choice = True
                    break
            if not moved_choice:
                screen.find(chosen.where(), f"the arrow keys do not move the choice of the option group {names}")
                continue
            # The earlier choice pressed again, and what the move wrote put back.
            earlier = [node for node in (moved.parent.children if moved.parent else []) if node.name in checked_before]
            if earlier:
                self.session.press(earlier[0])
                self.session.settle()
            now = crawl_stored.Stored(self.session.home)
            if controls(self.session.reading) == shown_before and now.changes_since(before, trends=False):
                now.put_back(before)
            self.session.stored = crawl_stored.Stored(self.session.home)

    def find_like(self, node):
        wanted = (identity(node), node.name)
        window = active_window(self.session.reading)
        for other in crawl_bus.scope_of(window).shown() if window is not None else []:
            if (identity(other), other.name) == wanted:
                return other
        return None

    def return_in_dialog(self, state, screen, scope):
        """Return on a dialog's focused button that leaves it (取消, 关闭) closes the dialog."""
        trace("Return on the button that leaves the dialog")
        button = crawl_checks.leaving_button(scope)
        key = (state.key, button.name if button else None)
        if button is None or key in self.dialogs_checked:
            return
        self.dialogs_checked.add(key)
        if not self.session.restore(state):
            screen.find("(the way back)", f"could not open the dialog again to press Return on {button.label()}")
            return
        stops = sum(1 for node in scope.shown() if node.has("focusable")) + 2
        reached = False
        for _ in range(stops):
            focus = crawl_bus.focused_in(active_window(self.session.reading))
            if focus is not None and focus.role == button.role and focus.name == button.name:
                reached = True
                break
            crawl_bus.key("Tab")
            self.session.settle()
        if not reached:
            screen.find(button.where(), f"Tab never reaches {button.label()} in the dialog")
            return
        crawl_bus.key("Return")
        reading = self.session.settle_unless_ended()
        if reading is None:
            ending = self.session.unasked_end(f"Return on the focused {button.label()}")
            if ending:
                screen.find(button.where(), ending)
        elif screen_key(reading) == state.key:
            screen.find(button.where(), f"Return on the focused {button.label()} leaves the dialog open")

    # The report.

    def to_json(self):
        return [self.screens[key].to_json() for key in self.order]
