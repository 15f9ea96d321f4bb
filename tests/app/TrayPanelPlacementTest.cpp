#include "TrayPanelPlacement.h"

#include "TestPictures.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr QSize trayPanelSize(452, 760);

// The screen's free area with the icon and the panel placed from it, a quarter of their size.
QImage trayPanelPicture(const QRect &area, const QRect &icon, const QRect &panel)
{
    QImage picture(area.size() / 4 + QSize(1, 1), QImage::Format_RGB32);
    picture.fill(QColor(0x10, 0x12, 0x24));
    QPainter painter(&picture);
    painter.scale(0.25, 0.25);
    painter.translate(-area.topLeft());
    painter.fillRect(panel, QColor(0x2a, 0x27, 0x48));
    painter.setPen(QPen(Qt::white, 4));
    painter.drawRect(panel);
    painter.fillRect(icon.adjusted(-8, -8, 8, 8), QColor(0x70, 0xe8, 0xf2));
    return picture;
}

} // namespace

// The panel opens beside its icon and never over it, inside the screen's free area: above an icon at
// the bottom, below one at the top, across from one where neither side has room, and within the area
// when the icon lies in a strip the area leaves out.
TEST(TrayPanelPlacement, ThePanelOpensBesideItsIconNeverOverIt)
{
    const struct
    {
        const char *name;
        QRect area;
        QRect icon;
        const char *side;
    } cases[] = {
        {"bottom right", QRect(0, 0, 1600, 1200), QRect(1568, 1172, 24, 24), "above"},
        {"bottom left", QRect(0, 0, 1600, 1200), QRect(4, 1172, 24, 24), "above"},
        {"top right", QRect(0, 0, 1600, 1200), QRect(1568, 4, 24, 24), "below"},
        {"top middle of a second screen", QRect(1600, 0, 1920, 1080), QRect(2548, 2, 22, 22), "below"},
        {"in a bar below the free area", QRect(0, 0, 1600, 1160), QRect(1568, 1170, 24, 24), "above"},
        {"in a bar above the free area", QRect(0, 32, 1600, 1168), QRect(1568, 4, 24, 24), "below"},
        {"halfway up a short screen", QRect(0, 0, 1600, 900), QRect(1568, 438, 24, 24), "beside"},
        {"a point clicked at the bottom", QRect(0, 0, 1600, 1200), QRect(1500, 1190, 1, 1), "above"},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        const QRect panel(TrayPanelPlacement::topLeft(row.icon, row.area, trayPanelSize), trayPanelSize);
        EXPECT_FALSE(panel.intersects(row.icon));
        EXPECT_TRUE(row.area.adjusted(TrayPanelPlacement::margin, TrayPanelPlacement::margin,
                                      -TrayPanelPlacement::margin, -TrayPanelPlacement::margin)
                        .contains(panel))
            << panel.x() << "," << panel.y();
        const QString side = QString::fromLatin1(row.side);
        if (side == u"above")
            EXPECT_LE(panel.y() + panel.height(), row.icon.y());
        else if (side == u"below")
            EXPECT_GE(panel.y(), row.icon.y() + row.icon.height());
        else
            EXPECT_TRUE(panel.x() + panel.width() <= row.icon.x() || panel.x() >= row.icon.x() + row.icon.width());
        if (side != u"beside" && row.area.width() - 2 * TrayPanelPlacement::margin > trayPanelSize.width()) {
            // Across, centred on the icon as far as the area allows.
            const int centred = row.icon.center().x() - trayPanelSize.width() / 2;
            const int least = row.area.x() + TrayPanelPlacement::margin;
            const int most = row.area.x() + row.area.width() - TrayPanelPlacement::margin - trayPanelSize.width();
            EXPECT_EQ(panel.x(), std::clamp(centred, least, most));
        }
    }
    const QRect area(0, 0, 1600, 1200);
    const QRect icon(1568, 1172, 24, 24);
    const QRect panel(TrayPanelPlacement::topLeft(icon, area, trayPanelSize), trayPanelSize);
    EXPECT_TRUE(trayPanelPicture(area, icon, panel).save(testPicturePath(u"TrayPanelBesideABottomRightIcon.png"_qs)));
}
