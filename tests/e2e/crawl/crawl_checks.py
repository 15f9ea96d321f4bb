# What the crawl checks on a screen as it opens and on the keyboard, from what the bus and the X
# server show: where the keyboard is, whether a ring shows it, whether Return and Space there change
# anything kept, the application menu from F10, option groups, Return on a dialog's cancel button,
# where the focus goes after every press, and whether every text the window draws is on the bus.

import re

import crawl_bus
import crawl_pixels
from crawl_bus import normalized
from crawl_session import navigation

# Buttons that leave a dialog without doing anything, by what they say.
LEAVING_NAMES = ("取消", "关闭", "不保存", "稍后")


def inside(extents, frame):
    x, y, width, height = extents
    fx, fy, fwidth, fheight = frame
    return x >= fx - 1 and y >= fy - 1 and x + width <= fx + fwidth + 1 and y + height <= fy + fheight + 1


def window_of(node):
    for around in [node] + list(node.ancestors()):
        if around.parent is not None and around.parent.role == "application":
            return around
    return node


def opening_focus(scope, by_keyboard=True):
    """Findings about where the keyboard is as `scope` (a window, dialog, alert or menu) opens; the ring
    is looked for when the keyboard opened it (a pointer's click shows none)."""
    findings = []
    focus = crawl_bus.focused_in(scope)
    window = window_of(scope)
    if focus is None:
        elsewhere = crawl_bus.focused_in(window)
        if elsewhere is not None and elsewhere is not window:
            findings.append((elsewhere.where(), "the screen opens with the keyboard outside it, on " + elsewhere.label()))
        else:
            findings.append((scope.where(), "nothing has the keyboard focus as the screen opens"))
        return findings, None
    if focus is window and scope is window:
        findings.append((scope.where(), "only the window itself has the keyboard focus as it opens, no control in it"))
        return findings, focus
    if not focus.present:
        findings.append((focus.where(), "the focused element is not shown"))
        return findings, focus
    if window.extents and not inside(focus.extents, window.extents):
        findings.append((focus.where(), f"the focused element lies outside the window: {focus.extents} against "
                                        f"{window.extents}"))
    drawn, share = crawl_pixels.ring_drawn(focus.extents, scope.extents) if by_keyboard else (True, None)
    if not drawn:
        seen = "nothing" if not share else f"{share:.0%} of its outline"
        findings.append((focus.where(), f"no focus ring is drawn around the focused element ({seen} in the ring's colour)"))
    if focus.role in crawl_bus.STATE_CHANGING_ROLES:
        findings.append((focus.where(), f"the screen opens with the keyboard on a {focus.role}, which changes a state "
                                        "when pressed or arrowed"))
    return findings, focus


def holds_scope(node):
    """Whether `node` is a dialog, alert or menu the user is taken into: an alert that holds no control
    is a note said out in the content, not a place of its own (crawl_bus.scope_of)."""
    return node.role in crawl_bus.SCOPE_ROLES and (
        node.role != "alert" or any(inner.is_control for inner in node.walk() if inner is not node))


def sidebar_column(window):
    """The x range of the window's sidebar of sections, or None when the window has none: the column
    of the chosen section's entry, which stands in the window itself among its like."""
    for child in window.children:
        if child.present and child.has("selected") and navigation(child):
            return (child.extents[0], child.extents[0] + child.extents[2])
    return None


def region_of(node):
    """The part of its window `node` lies in, with the window's name first: ("scope", role, name)
    inside a dialog, alert or menu open over the window, ("menu bar",) in the window's menu bar,
    ("sidebar",) in the column of its sidebar of sections, else ("page",)."""
    window = window_of(node)
    name = normalized(window.name)
    for around in [node] + list(node.ancestors()):
        if around is window:
            break
        if around is not node and holds_scope(around):
            return (name, "scope", around.role, normalized(around.name))
        if around.role == "menu bar":
            return (name, "menu bar")
    column = sidebar_column(window)
    if column is not None and node.extents and column[0] <= node.extents[0] + node.extents[2] / 2 <= column[1]:
        return (name, "sidebar")
    return (name, "page")


def describe_region(region):
    if region[1] == "scope":
        return f'the {region[2]} "{region[3]}"'
    if region[1] == "sidebar":
        return "the sidebar of sections"
    return f"the window's {region[1]}"


def keyboard_stop(node):
    """Whether `node` is where the keyboard may rest: a control, a dialog or menu holding the keyboard
    itself, or a read-only line that takes Tab."""
    return node.is_control or holds_scope(node) or (node.role in crawl_bus.TEXT_ROLES and node.has("focusable"))


def expected_region(window, pressed, openers):
    """Where the focus belongs after the keyboard pressed `pressed`: inside the dialog, alert or menu open
    after the press; where the closed dialog the press was in was opened from (the first of `openers`,
    the regions the dialogs on the way were opened from, innermost first, that is still there); in the
    part the press was made in; nowhere in particular after a press in the sidebar or on a page's tab,
    or when the dialog was opened from another window."""
    scope = crawl_bus.scope_of(window)
    if scope is not window:
        return (normalized(window.name), "scope", scope.role, normalized(scope.name))
    pressed_region = region_of(pressed)
    if pressed_region[1] != "scope":
        # A section chosen in the sidebar, a tab chosen on the page: the keyboard may stay there.
        return None if pressed_region[1] == "sidebar" or pressed.role == "page tab" else pressed_region
    for region in openers:
        if region is None or region[0] != normalized(window.name):
            return None
        if region[1] != "scope" or any(node.role == region[2] and normalized(node.name) == region[3]
                                       for node in window.shown()):
            return region
    return None


def focus_after_press(pressed, openers, reading):
    """Findings about where the keyboard is after it pressed `pressed` (an element of the reading before
    the press): where the keyboard may rest (keyboard_stop), in view, with its ring, in the part of the
    window where the press acted (expected_region), and inside the named panel it was pressed in while
    that is still shown. After a press that brought another window forward, only where the keyboard
    rests is checked."""
    window = None
    for candidate in crawl_bus.windows(reading):
        if candidate.has("active"):
            window = candidate
    label = pressed.label()
    if window is None:
        return []
    focus = crawl_bus.focused_in(window)
    if focus is None or focus is window:
        return [(window.where(), f"after the keyboard pressed {label} nothing has the focus")]
    if not keyboard_stop(focus):
        return [(focus.where(), f"after the keyboard pressed {label} the focus is on a {focus.role}, not on a "
                                "control")]
    if not focus.present or (window.extents and not inside(focus.extents, window.extents)):
        return [(focus.where(), f"after the keyboard pressed {label} the focus lies outside the window's view: "
                                f"{focus.extents} against {window.extents}")]
    before_window = window_of(pressed)
    if normalized(before_window.name) != normalized(window.name) or before_window.extents != window.extents:
        return []
    findings = []
    expected = expected_region(window, pressed, openers)
    found = region_of(focus)
    if expected is not None and found != expected:
        findings.append((focus.where(), f"after the keyboard pressed {label} the focus is on {focus.label()} in "
                                        f"{describe_region(found)}, not in {describe_region(expected)} where the "
                                        "press acted"))
    elif expected is not None and expected == region_of(pressed):
        panel = named_panel(pressed)
        if panel is not None and any((node.role, normalized(node.name)) == panel for node in window.shown()) and not any(
                (around.role, normalized(around.name)) == panel for around in focus.ancestors()):
            findings.append((focus.where(), f"after the keyboard pressed {label} the focus left its part of the "
                                            f"screen \"{panel[1]}\" for {focus.label()}"))
    scope = crawl_bus.scope_of(window)
    drawn, share = crawl_pixels.ring_drawn(focus.extents, scope.extents if scope is not window else window.extents)
    if not drawn:
        seen = "nothing" if not share else f"{share:.0%} of its outline"
        findings.append((focus.where(), f"after the keyboard pressed {label} no focus ring is drawn around "
                                        f"{focus.label()} ({seen} in the ring's colour)"))
    return findings


def named_panel(node):
    """The nearest named panel around `node`, as (role, name)."""
    for around in node.ancestors():
        if around.role == "panel" and around.name:
            return (around.role, normalized(around.name))
    return None


def focus_after_shortcut(keys, reading):
    """Findings about where the focus is after a shortcut chose a section or tab: on a control, in view."""
    window = None
    for candidate in crawl_bus.windows(reading):
        if candidate.has("active"):
            window = candidate
    focus = crawl_bus.focused_in(window) if window is not None else None
    if focus is None or focus is window:
        return [(window.where() if window else "(no window)", f"after {keys} nothing has the focus")]
    if not focus.present or not inside(focus.extents, window.extents):
        return [(focus.where(), f"after {keys} the focus lies outside the window's view: {focus.extents}")]
    if not focus.is_control and focus.role not in crawl_bus.SCOPE_ROLES and focus.role != "panel":
        return [(focus.where(), f"after {keys} the focus is on a {focus.role}, not on a control")]
    return []


def leaving_button(scope):
    """The button of a dialog that leaves it without acting, by its name."""
    for node in scope.shown():
        if node.role == "push button" and node.has("enabled") and any(
                node.name.strip().startswith(name) for name in LEAVING_NAMES):
            return node
    return None


def option_groups(scope):
    """Groups of two or more radio buttons under one parent: each group's buttons."""
    groups = {}
    for node in scope.shown():
        if node.role == "radio button" and node.parent is not None:
            groups.setdefault(id(node.parent), []).append(node)
    return [group for group in groups.values() if len(group) >= 2]


# What parts of a drawn text are told apart by: separators and punctuation, which a reading may say
# otherwise ("·" as "，") or leave out.
SEPARATORS = re.compile(r"[\s·•，,；;。：:、（）()「」“”\"'！!？?/|\-—…+＋=＝<>＜＞%％×]+")


def said_parts(text):
    """The parts of a text as compared with what the bus says: the runs between its separators, with
    their numbers marked, as they change from moment to moment; a part of one character is left out."""
    return [part for part in SEPARATORS.split(normalized(text or "")) if len(part) > 1]


def texts_not_on_the_bus(window, drawn):
    """The texts of `drawn` (what the application says its windows draw) in the active window `window`
    that the elements read on the bus there mostly do not say, each with its parts that no name,
    description or text of an element holds: on a dialog or menu when one is open over the window
    (then only it is read), else on the window's page. A text counts as said when at least half of it
    is, so that an element that says a shown label in its own words ("容量条" for "占比：") is no
    finding, while a text that nothing says is."""
    opened = crawl_bus.scope_of(window) is not window
    heard = ["".join(SEPARATORS.split(normalized(text))) for node in window.walk()
             for text in (node.name, node.description, node.text) if text]
    missing = []
    for item in drawn:
        if normalized(item["window"]) != normalized(window.name) or not item["active"] or item["popup"] != opened:
            continue
        parts = said_parts(item["text"])
        unsaid = [part for part in parts if not any(part in text for text in heard)]
        if 2 * sum(len(part) for part in unsaid) > sum(len(part) for part in parts):
            missing.append((item, "、".join(unsaid)))
    return missing
