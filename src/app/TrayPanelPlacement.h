#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where the tray panel opens: beside the tray icon that opened it and never over it, so the icon stays
// in reach of the next click. Above an icon in the lower half of the screen's free area, below one in
// the upper half, centred across on the icon; always inside the free area, `margin` in from its edges.
// Where the panel fits on neither side, it stands to the left or right of the icon.
namespace TrayPanelPlacement {

inline constexpr int margin = 8;

// The panel's top-left corner for a panel of `panel` size opened from `icon` (the icon's area on the
// screen, or a point's) on a screen whose free area is `freeArea`.
QPoint topLeft(const QRect &icon, const QRect &freeArea, const QSize &panel);

} // namespace TrayPanelPlacement
