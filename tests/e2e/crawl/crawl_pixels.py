# What the X server shows around an element: whether a focus ring is drawn there. The ring is an
# outline in the style kit's accent colour just outside the control's edges; a control that is itself
# filled with the accent colour does not count, so only the band outside its edges is looked at, and
# along most of the outline.

from Xlib import X
from Xlib import display as xdisplay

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

    places = 0
    seen = 0
    # The middle of each side: the ring's rounded corners stand off the element's own corners.
    for i in range(x + width // 5, x + width - width // 5, 2):
        for side in (y, y + height - 1):
            outward = -1 if side == y else 1
            band = [(i, side + outward * d) for d in range(1, BAND_OUTSIDE + 1)]
            if outside_frame(band):
                continue
            places += 1
            if accent_between(band):
                seen += 1
    for j in range(y + height // 5, y + height - height // 5, 2):
        for side in (x, x + width - 1):
            outward = -1 if side == x else 1
            band = [(side + outward * d, j) for d in range(1, BAND_OUTSIDE + 1)]
            if outside_frame(band):
                continue
            places += 1
            if accent_between(band):
                seen += 1
    return seen / places if places else None


def ring_drawn(extents, frame=None):
    share = ring_share(extents, frame)
    return share is not None and share >= REQUIRED_SHARE, share

