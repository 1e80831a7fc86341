#include "render/strip.h"

#include <cmath>

#include "render/line_raster.h"
#include "render/pixel.h"

namespace velk {
namespace {

// Column arithmetic is 16-bit, as the fields are: sums wrap instead of growing.
std::int16_t Col(int v) { return static_cast<std::int16_t>(v); }

}  // namespace

void DrawLinkFigure(const PixelView& strip, const Link& l, QRgb colour) {
  const std::int16_t t = l.timing;
  const std::int16_t p = l.pspan;
  const std::int16_t apex = Col(t + 2);
  const std::int16_t left = Col(t - p);
  const std::int16_t right = Col(t + p);
  // Apex row 19 - stren, taken in double as the picked link's marker row 17 - stren is,
  // so that the apex stays on the marker's centre; rounded to the nearest row, halves to
  // even. A NaN strength sits on the baseline, as its marker does.
  const double stren = l.stren;
  const int top = std::isnan(stren) ? kStripBaseline : toPixel(kStripBaseline - stren);
  DrawLine(strip, apex, top, left, kStripBaseline, colour);
  DrawLine(strip, apex, top, right, kStripBaseline, colour);
  // Past the end of the cycle: the right-hand part once more, 200 columns to the left.
  if (right > 200) DrawLine(strip, Col(apex - 200), top, Col(right - 200), kStripBaseline, colour);
  // Before its start: the left-hand part once more, 200 columns to the right.
  if (left < 0) DrawLine(strip, Col(apex + 200), top, Col(left + 200), kStripBaseline, colour);
}

void DrawStripMarks(const PixelView& strip, std::int16_t cyclePos) {
  const QRgb foreground = qRgb(0, 0, 0);
  DrawLine(strip, 0, kStripBaseline, 200, kStripBaseline, foreground);
  DrawLine(strip, cyclePos, 0, cyclePos, 40, foreground);
  for (int column : {100, 50, 150}) DrawLine(strip, column, 0, column, 40, kStripGrey);
}

}  // namespace velk
