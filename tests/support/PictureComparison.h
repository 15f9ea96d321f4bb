#pragma once

#include <QImage>
#include <QList>
#include <QRect>

// Compares two pictures of the same screen drawn by different renderers, block by block: no 32 x 32
// block may differ in more than 10 % of its pixels.
//
// A pixel differs when one of its channels differs by more than 24, unless the difference is only
// the blending of an antialiased edge that both pictures have: renderers rasterise shapes and glyphs
// alike but may blend their partly covered pixels with different weights (with or without gamma
// correction), so such a pixel is lighter in one picture and darker in the other while in both it
// lies between the two sides of its edge. A pixel is taken as such a blend when, in each picture on
// its own, its luminance lies strictly between the darkest and the brightest of its eight
// neighbours and those two differ by at least 64. Everything else still counts: where a line, a fill
// or an effect is missing in one picture, that picture is flat there; a wrong colour differs inside
// flat areas; a one-pixel line, and the leading and trailing pixels of a shifted element, are the
// darkest or the brightest of their neighbourhood, not between them.
//
// Areas left out (what a run makes at its own moment, such as a clock time, and so differs between any
// two runs) are not compared: their pixels count as the same in both.
//
// The diff image shows the first picture faded, a differing pixel in red and an edge blend in blue,
// each the deeper the larger its difference, the areas left out hatched in grey, and frames every
// block over the limit in red.
namespace PictureComparison {

constexpr int block = 32;
constexpr double blockLimit = 0.10;
constexpr int channelTolerance = 24;
constexpr int edgeContrast = 64;

struct Outcome
{
    bool differsAtAll = false;
    // Pixels that differ, edge blends not counted.
    int differingPixels = 0;
    int failingBlocks = 0;
    // The largest share of differing pixels in one block, 0 to 1.
    double worstBlockShare = 0;
    QImage diff;
};

// Both pictures must have the same size.
Outcome compare(const QImage &first, const QImage &second, const QList<QRect> &leftOut = {});

} // namespace PictureComparison
