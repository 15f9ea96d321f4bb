/*
 * Measures how far two renderings of one screen differ and paints a picture of where. Both
 * pictures are brought to one pixel format, the areas left out are drawn into a mask, and each
 * block is then walked pixel by pixel. A pixel over the tolerance is put to the neighbourhood test
 * in both pictures and counts towards its block unless both call it an edge blend. The block's
 * share of such pixels decides whether it fails, while totals and diff image build up in one
 * Outcome.
 */
#include "PictureComparison.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace {

int pictureLuminance(QRgb pixel)
{
    // The weights add up to 1000, so the result stays within 0 to 255: pure green gives 587 * 255
    // / 1000 = 149.
    return (qRed(pixel) * 299 + qGreen(pixel) * 587 + qBlue(pixel) * 114) / 1000;
}

// Whether the pixel lies strictly between the darkest and the brightest of its eight neighbours, and
// those two differ enough to be the two sides of an edge.
bool pictureBlendsAnEdge(const QImage &image, int x, int y)
{
    // A pixel on the rim lacks some of its eight neighbours, so it is not taken as a blend and a
    // difference there counts.
    if (x == 0 || y == 0 || x + 1 >= image.width() || y + 1 >= image.height())
        return false;
    int darkest = 255;
    int brightest = 0;
    for (int row = y - 1; row <= y + 1; ++row) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(row));
        for (int column = x - 1; column <= x + 1; ++column) {
            if (row == y && column == x)
                continue;
            const int luminance = pictureLuminance(line[column]);
            darkest = std::min(darkest, luminance);
            brightest = std::max(brightest, luminance);
        }
    }
    const int own = pictureLuminance(image.pixel(x, y));
    return brightest - darkest >= PictureComparison::edgeContrast && own > darkest && own < brightest;
}

int pictureChannelDelta(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
}

} // namespace

PictureComparison::Outcome PictureComparison::compare(const QImage &firstPicture, const QImage &secondPicture,
                                                      const QList<QRect> &leftOut)
{
    const QImage first = firstPicture.convertToFormat(QImage::Format_ARGB32);
    const QImage second = secondPicture.convertToFormat(QImage::Format_ARGB32);
    Outcome outcome;
    outcome.diff = first;
    QPainter painter(&outcome.diff);
    painter.fillRect(outcome.diff.rect(), QColor(255, 255, 255, 200));
    QImage compared(first.size(), QImage::Format_Grayscale8);
    compared.fill(255);
    {
        // The inner scope ends this painter before the mask's lines are read below; 0 in the mask
        // means left out.
        QPainter mask(&compared);
        for (const QRect &area : leftOut) {
            mask.fillRect(area, Qt::black);
            painter.fillRect(area, QBrush(QColor(128, 128, 128, 160), Qt::BDiagPattern));
        }
    }
    painter.setPen(QPen(Qt::red, 1));
    for (int top = 0; top < first.height(); top += block) {
        for (int left = 0; left < first.width(); left += block) {
            const int bottom = std::min(top + block, first.height());
            const int right = std::min(left + block, first.width());
            int differing = 0;
            for (int y = top; y < bottom; ++y) {
                const auto *a = reinterpret_cast<const QRgb *>(first.constScanLine(y));
                const auto *b = reinterpret_cast<const QRgb *>(second.constScanLine(y));
                const uchar *isCompared = compared.constScanLine(y);
                for (int x = left; x < right; ++x) {
                    if (!isCompared[x] || a[x] == b[x])
                        continue;
                    // Set by the smallest difference, even one within the tolerance or an edge
                    // blend, which are painted but not counted.
                    outcome.differsAtAll = true;
                    const int delta = pictureChannelDelta(a[x], b[x]);
                    // The tint is full from a delta of 64 on: 10 gives a shade of 215, 24 gives
                    // 159, 64 gives 0.
                    const int shade = 255 - std::min(255, delta * 4);
                    if (delta > channelTolerance && pictureBlendsAnEdge(first, x, y) &&
                        pictureBlendsAnEdge(second, x, y)) {
                        outcome.diff.setPixel(x, y, qRgb(shade, shade, 255));
                        continue;
                    }
                    outcome.diff.setPixel(x, y, qRgb(255, shade, shade));
                    if (delta > channelTolerance)
                        ++differing;
                }
            }
            outcome.differingPixels += differing;
            // Blocks at the right and bottom may be cut short, so the share is of the pixels they
            // really have. In a full block of 1024 pixels, 102 differing ones pass (0.0996) and
            // 103 fail (0.1006).
            const double share = double(differing) / ((bottom - top) * (right - left));
            outcome.worstBlockShare = std::max(outcome.worstBlockShare, share);
            if (share > blockLimit) {
                ++outcome.failingBlocks;
                painter.drawRect(left, top, block - 1, block - 1);
            }
        }
    }
    return outcome;
}
