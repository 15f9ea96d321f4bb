# What the crawl checks on a screen as it opens and on the keyboard, from what the bus and the X
# server show: where the keyboard is, whether a ring shows it, whether Return and Space there change
# anything kept, the application menu from F10, option groups, Return on a dialog's cancel button,
# and where the focus goes when a press replaces the control that had it.

import crawl_bus
import crawl_pixels
from crawl_bus import normalized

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


def focus_after_replacement(before_node, reading):
    """Findings about where the focus went after a press replaced the control that had it: a control, in
    view, inside the part of the screen the pressed control was in, when that part is still there."""
    window = None
    for candidate in crawl_bus.windows(reading):
        if candidate.has("active"):
            window = candidate
    if window is None:
        return []
    focus = crawl_bus.focused_in(window)
    label = before_node.label()
    if focus is None or focus is window:
        return [(before_node.where(), f"after the keyboard pressed {label}, which the press replaced, nothing has "
                                      "the focus")]
    findings = []
    if not focus.is_control and focus.role not in crawl_bus.SCOPE_ROLES:
        findings.append((focus.where(), f"after the keyboard pressed {label}, which the press replaced, the focus "
                                        f"is on a {focus.role}, not on a control"))
    if not focus.present or (window.extents and not inside(focus.extents, window.extents)):
        findings.append((focus.where(), f"after the keyboard pressed {label}, which the press replaced, the focus "
                                        f"lies outside the window's view: {focus.extents} against {window.extents}"))
    region = None
    for around in before_node.ancestors():
        if around.role == "panel" and around.name:
            region = (around.role, normalized(around.name))
            break
    if region is not None:
        kept = [node for node in window.shown() if (node.role, normalized(node.name)) == region]
        if kept and not any(region == (around.role, normalized(around.name)) for around in focus.ancestors()):
            findings.append((focus.where(), f"after the keyboard pressed {label}, which the press replaced, the focus "
                                            f"left its part of the screen \"{region[1]}\" for {focus.label()}"))
    return findings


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
