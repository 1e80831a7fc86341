// The drawn parts of the muscle-cycle strip: each link's activation triangle, and the
// fixed marks with the cycle cursor. Strip coordinates: pixels of the drawing area,
// column = cycle position, row 19 = zero strength.
#pragma once

#include <QRgb>
#include <cstdint>

#include "core/model.h"
#include "render/sprites.h"

namespace velk {

inline constexpr int kStripBaseline = StripBaseline;
inline constexpr QRgb kStripGrey = qRgb(128, 128, 128);
inline constexpr QRgb kStripBlue = qRgb(0, 0, 255);
inline constexpr QRgb kStripRed = qRgb(255, 0, 0);

// The triangle of link l (apex two columns right of its timing, feet pspan either side),
// with the copy shifted by 200 columns of the part that runs past either end of the cycle.
// Drawn into the strip's pixels with the painter's one-pixel lines (render/line_raster.h).
void DrawLinkFigure(const PixelView& strip, const Link& l, QRgb colour);

// Baseline, cycle cursor at cyclePos and the grey quarter lines at 100, 50 and 150.
void DrawStripMarks(const PixelView& strip, std::int16_t cyclePos);

}  // namespace velk
