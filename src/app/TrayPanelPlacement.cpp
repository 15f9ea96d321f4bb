/*
 * Works out the panel's corner by pure arithmetic on three rectangles, holding no state. The
 * horizontal position is fixed first, then the two vertical sides are tried in order of
 * preference, and standing beside the icon is the last resort. Each candidate is clamped into the
 * free area before it is tested against the icon.
 */
#include "TrayPanelPlacement.h"

#include <algorithm>

namespace {

// `value` brought within [low, high]; `low` when the range is empty.
int trayPanelClamp(int value, int low, int high)
{
    // The upper bound is raised to `low` because std::clamp is undefined when high is below low,
    // as happens for a panel larger than the free area.
    return std::clamp(value, low, std::max(low, high));
}

} // namespace

QPoint TrayPanelPlacement::topLeft(const QRect &icon, const QRect &freeArea, const QSize &panel)
{
    const int left = freeArea.x() + margin;
    // Uses x plus width, since QRect::right() is one less. Free area 0,0 1920x1040 and panel
    // 400x600 give left 8, right 1512, top 8, bottom 432; an icon at 1800,1040 sized 24x24 then
    // puts the panel at 1512,432.
    const int right = freeArea.x() + freeArea.width() - margin - panel.width();
    const int top = freeArea.y() + margin;
    const int bottom = freeArea.y() + freeArea.height() - margin - panel.height();
    const QPoint iconCentre = icon.center();
    const QPoint areaCentre = freeArea.center();
    const int above = icon.y() - margin - panel.height();
    const int below = icon.y() + icon.height() + margin;
    const bool iconInLowerHalf = iconCentre.y() >= areaCentre.y();

    const int x = trayPanelClamp(iconCentre.x() - panel.width() / 2, left, right);
    for (const int wanted : {iconInLowerHalf ? above : below, iconInLowerHalf ? below : above}) {
        const QPoint corner(x, trayPanelClamp(wanted, top, bottom));
        // Clamping may have pushed the panel back over the icon, which means this side lacks room.
        if (!QRect(corner, panel).intersects(icon))
            return corner;
    }
    const int beside = iconCentre.x() >= areaCentre.x() ? icon.x() - margin - panel.width()
                                                         : icon.x() + icon.width() + margin;
    return {trayPanelClamp(beside, left, right),
            trayPanelClamp(iconCentre.y() - panel.height() / 2, top, bottom)};
}
