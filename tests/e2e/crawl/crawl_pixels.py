# What the X server shows around an element: whether a focus ring is drawn there. The ring is an
# outline in the style kit's accent colour just outside the control's edges, or the control's own edge
# lit in the accent (a text field's); a control that is itself filled with the accent colour does not
# count, so inside its edges only an outline counts, and along most of the outline.

from Xlib import X
from Xlib import display as xdisplay

import crawl_cost

# The style kit's accent, the colour of the focus ring.
ACCENT = (112, 232, 242)
TOLERANCE = 48
# How far out from the element's edges the ring may be drawn.
BAND_OUTSIDE = 6
# The share of the places along the outline where the ring must be seen.
REQUIRED_SHARE = 0.5

_display = None


def _screen_image(x, y, width, height):
    global _display
    if _display is None:
        _display = xdisplay.Display()
    root = _display.screen().root
    geometry = root.get_geometry()
    left, top = max(0, x), max(0, y)
    right, bottom = min(geometry.width, x + width), min(geometry.height, y + height)
    if right <= left or bottom <= top:
        return None
    image = root.get_image(left, top, right - left, bottom - top, X.ZPixmap, 0xFFFFFFFF)
    return left, top, right - left, bottom - top, image.data


def _is_accent(data, stride, column, row):
    offset = row * stride + column * 4
    blue, green, red = data[offset], data[offset + 1], data[offset + 2]
    return (abs(red - ACCENT[0]) <= TOLERANCE and abs(green - ACCENT[1]) <= TOLERANCE
            and abs(blue - ACCENT[2]) <= TOLERANCE)


def ring_share(extents, frame=None):
    with crawl_cost.measured("ring check (pixels)"):
        return _ring_share(extents, frame)


def _ring_share(extents, frame=None):
    """The share of the places along the element's outline where an accent-coloured line runs; None
    when nothing of the element can be captured. With `frame` (the extents of the window, dialog or
    menu that holds the element), a place whose band lies wholly outside it, where nothing of the
    element can be drawn (a menu's item along the menu's edge), is not counted."""
    x, y, width, height = extents
    captured = _screen_image(x - BAND_OUTSIDE, y - BAND_OUTSIDE, width + 2 * BAND_OUTSIDE,
                             height + 2 * BAND_OUTSIDE)
    if captured is None:
        return None
    left, top, captured_width, captured_height, data = captured
    stride = len(data) // captured_height

    def outside_frame(points):
        if frame is None:
            return False
        fx, fy, fwidth, fheight = frame
        return all(not (fx <= px < fx + fwidth and fy <= py < fy + fheight) for px, py in points)

    def accent_between(points):
        for px, py in points:
            column, row = px - left, py - top
            if 0 <= column < captured_width and 0 <= row < captured_height and _is_accent(data, stride, column, row):
                return True
        return False

    def accent_at(px, py):
        column, row = px - left, py - top
        return 0 <= column < captured_width and 0 <= row < captured_height and _is_accent(data, stride, column, row)

    def marked(px, py, dx, dy):
        """A ring just outside the edge at (px, py), going out by (dx, dy), or the element's own edge
        drawn in the accent as an outline (a text field's edge lit while it has the focus): accent on
        the edge, none a few pixels further in, where a control filled with the accent has it too."""
        if accent_between([(px + dx * d, py + dy * d) for d in range(1, BAND_OUTSIDE + 1)]):
            return True
        return (any(accent_at(px - dx * d, py - dy * d) for d in (0, 1))
                and not accent_at(px - dx * 4, py - dy * 4))

    places = 0
    seen = 0
    # The middle of each side: the ring's rounded corners stand off the element's own corners.
    outline = [(i, side, 0, -1 if side == y else 1) for i in range(x + width // 5, x + width - width // 5, 2)
               for side in (y, y + height - 1)]
    outline += [(side, j, -1 if side == x else 1, 0) for j in range(y + height // 5, y + height - height // 5, 2)
                for side in (x, x + width - 1)]
    for px, py, dx, dy in outline:
        if outside_frame([(px + dx * d, py + dy * d) for d in range(1, BAND_OUTSIDE + 1)]):
            continue
        places += 1
        if marked(px, py, dx, dy):
            seen += 1
    return seen / places if places else None


def ring_drawn(extents, frame=None):
    share = ring_share(extents, frame)
    return share is not None and share >= REQUIRED_SHARE, share

