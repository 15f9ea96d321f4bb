/*
 * Checks the comparison on small pictures drawn here, so that the number of differing pixels can
 * be worked out by hand. One function draws the common dark scene, and small lambdas add a single
 * feature on top of it or change how its edges are blended. A table pairs two such pictures with
 * the expected count and verdict, and one loop runs the comparison on each row. The positions of
 * the features matter: they are chosen against the 32-pixel block grid.
 */
#include "PictureComparison.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

const QColor comparisonBackground(28, 28, 46);
const QColor comparisonInk(200, 200, 210);

// A dark 96 x 96 picture (nine blocks) with a card and antialiased light strokes and a ring, like
// text and controls on the dark theme, plus whatever `extra` draws. With `gammaBlendedEdges` every
// partly covered pixel of the strokes and the ring is blended gamma-corrected, lighter on the dark
// background, as one renderer blends glyph edges and the other does not.
QImage comparisonPicture(const std::function<void(QPainter &)> &extra = {}, bool gammaBlendedEdges = false)
{
    QImage picture(96, 96, QImage::Format_ARGB32);
    picture.fill(comparisonBackground);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(60, 62, 90));
    painter.drawRoundedRect(QRectF(6.5, 40.5, 50, 24), 6, 6);

    // The strokes are drawn white on black into a picture of their own, which gives each pixel's
    // coverage as a number. That lets the same shapes be blended in two ways below, with only the
    // partly covered pixels coming out differently.
    QImage coverage(picture.size(), QImage::Format_Grayscale8);
    coverage.fill(0);
    QPainter strokes(&coverage);
    strokes.setRenderHint(QPainter::Antialiasing);
    strokes.setPen(QPen(Qt::white, 2.2));
    for (int i = 0; i < 6; ++i)
        strokes.drawLine(QPointF(4.3 + i * 5.1, 6.4), QPointF(12.7 + i * 5.1, 28.6));
    strokes.drawEllipse(QPointF(70.4, 18.3), 12.6, 9.7);
    strokes.end();
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            double alpha = qGray(coverage.pixel(x, y)) / 255.0;
            if (alpha == 0)
                continue;
            // Leaves full coverage as it is and raises what lies between: 0.5 becomes about 0.67,
            // so red, going from 28 to 200, ends at 142 instead of 114. That difference of 28 is
            // over the channel tolerance, so such pixels pass only through the edge blend rule.
            if (gammaBlendedEdges)
                alpha = std::pow(alpha, 1 / 1.7);
            const QColor under = picture.pixelColor(x, y);
            const auto mix = [alpha](int from, int to) {
                return int(std::lround(from + (to - from) * alpha));
            };
            picture.setPixel(x, y,
                             qRgb(mix(under.red(), comparisonInk.red()),
                                  mix(under.green(), comparisonInk.green()),
                                  mix(under.blue(), comparisonInk.blue())));
        }
    }
    // The extra drawing goes on top of the strokes and inherits this painter's state: antialiasing
    // on, no pen and the card's brush. A lambda that needs anything else sets it itself.
    if (extra)
        extra(painter);
    return picture;
}

// One row of the table: two pictures, the areas left out and what comparing them must give. Equal
// lower and upper bounds ask for an exact count; a range serves shapes whose soft edges make the
// exact number depend on rasterising.
struct ComparisonCase
{
    const char *name;
    QImage first;
    QImage second;
    // Differing pixels at least, and at most; whether a block fails.
    int fewestDiffering;
    int mostDiffering;
    bool failsABlock;
    QList<QRect> leftOut = {};
};

TEST(PictureComparisonTest, EdgeBlendsPassWhileMissingShiftedOrRecolouredDrawingCounts)
{
    const QImage plain = comparisonPicture();
    // Runs through three blocks with 30, 32 and 28 pixels in them, about 3 % of each, so it is
    // counted in full but fails none.
    const auto hardLine = [](QPainter &painter) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.fillRect(QRect(2, 72, 90, 1), comparisonInk);
    };
    // The card's one-pixel outline, on the boundary between the card and the background.
    const auto outline = [](QPainter &painter) { painter.fillRect(QRect(6, 40, 51, 1), comparisonInk); };
    // The 24 x 24 square lies wholly in one block (x 64 to 95, y 32 to 63) and fills 576 of its
    // 1024 pixels, 56 %.
    const auto fill = [](const QColor &colour) {
        return [colour](QPainter &painter) { painter.fillRect(QRect(66, 40, 24, 24), colour); };
    };
    // Fades to nothing at its rim, where the difference drops below the tolerance; the count
    // therefore stays under the 28 * 28 = 784 pixels of the filled square.
    const auto glow = [](QPainter &painter) {
        QRadialGradient gradient(QPointF(78, 80), 14);
        gradient.setColorAt(0, QColor(90, 140, 255, 170));
        gradient.setColorAt(1, QColor(90, 140, 255, 0));
        painter.fillRect(QRect(64, 66, 28, 28), gradient);
    };
    // Hinted strokes one pixel wide, as small glyphs have, moved down by one pixel.
    const auto strokes = [](int shift) {
        // Each of the five rows of 22 pixels differs twice, where it was and where it went: 2 * 5
        // * 22 = 220, or 21 % of the one block that holds them.
        return [shift](QPainter &painter) {
            painter.setRenderHint(QPainter::Antialiasing, false);
            for (int row = 0; row < 5; ++row)
                painter.fillRect(QRect(6, 70 + row * 4 + shift, 22, 1), comparisonInk);
        };
    };
    const auto circle = [](qreal x) {
        return [x](QPainter &painter) {
            painter.setBrush(comparisonInk);
            painter.drawEllipse(QPointF(x, 80), 9.5, 9.5);
        };
    };
    const ComparisonCase cases[] = {
        {"the same picture", plain, comparisonPicture(), 0, 0, false},
        {"edges blended with gamma", plain, comparisonPicture({}, true), 0, 0, false},
        {"a missing one-pixel line", comparisonPicture(hardLine), plain, 90, 90, false},
        {"a missing outline along an edge", comparisonPicture(outline), plain, 51, 51, false},
        {"a missing fill", comparisonPicture(fill(QColor(60, 62, 90))), plain, 576, 576, true},
        {"a wrong colour", comparisonPicture(fill(QColor(200, 60, 60))),
         comparisonPicture(fill(QColor(60, 200, 60))), 576, 576, true},
        {"a blank effect", comparisonPicture(glow), plain, 200, 784, true},
        {"strokes one pixel lower", comparisonPicture(strokes(0)), comparisonPicture(strokes(1)), 220, 220,
         true},
        {"a circle four pixels further", comparisonPicture(circle(48.3)), comparisonPicture(circle(52.3)),
         100, 300, true},
        {"a wrong colour in an area left out", comparisonPicture(fill(QColor(200, 60, 60))),
         comparisonPicture(fill(QColor(60, 200, 60))), 0, 0, false, {QRect(64, 38, 28, 28)}},
        {"a wrong colour partly left out", comparisonPicture(fill(QColor(200, 60, 60))),
         comparisonPicture(fill(QColor(60, 200, 60))), 288, 288, true, {QRect(66, 40, 24, 12)}},
    };
    for (const ComparisonCase &c : cases) {
        SCOPED_TRACE(c.name);
        const PictureComparison::Outcome outcome = PictureComparison::compare(c.first, c.second, c.leftOut);
        // The flag and the count are separate: edges blended with gamma count 0 pixels yet still
        // differ, while a wrong colour wholly inside a left-out area must not even set the flag.
        EXPECT_EQ(outcome.differsAtAll, c.fewestDiffering > 0 || (c.leftOut.isEmpty() && c.first != c.second));
        EXPECT_GE(outcome.differingPixels, c.fewestDiffering);
        EXPECT_LE(outcome.differingPixels, c.mostDiffering);
        EXPECT_EQ(outcome.failingBlocks > 0, c.failsABlock);
        EXPECT_EQ(outcome.diff.size(), c.first.size());
    }
}

} // namespace
