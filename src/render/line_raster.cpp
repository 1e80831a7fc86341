#include "render/line_raster.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace velk {
namespace {

// Clips the segment in coordinate a (b is the other one) to lo..hi, moving an end point
// that lies outside along the segment onto the edge: first end 1, then end 2 from the
// moved end 1, each as (b2 - b1) / (a2 - a1) * (edge - a) in double, the painter's order
// of operations. False when both ends lie on the outer side of one edge.
bool ClipAxis(double& a1, double& b1, double& a2, double& b2, double lo, double hi) {
  if (a1 < lo) {
    if (a2 <= lo) return false;
    b1 += (b2 - b1) / (a2 - a1) * (lo - a1);
    a1 = lo;
  } else if (a1 > hi) {
    if (a2 >= hi) return false;
    b1 += (b2 - b1) / (a2 - a1) * (hi - a1);
    a1 = hi;
  }
  if (a2 < lo) {
    b2 += (b2 - b1) / (a2 - a1) * (lo - a2);
    a2 = lo;
  } else if (a2 > hi) {
    b2 += (b2 - b1) / (a2 - a1) * (hi - a2);
    a2 = hi;
  }
  return true;
}

// 26.6 fixed point, truncated towards zero. The clipped coordinates lie within a pixel
// or two of the image, so the conversion is defined.
int To26Dot6(double v) { return static_cast<int>(v * 64.0); }

// Sets n >= 1 pixels from p on: each step moves p by `major` and, when the fraction f of
// the way across the minor pixel (in 1/65536, 0..65535) reaches 1 after adding `step`
// (0..65536), by `minor` as well. A pointer moves to another row only for a pixel that is
// set there, so it never leaves the image.
template <bool kAlongRow>
void Plot(QRgb* p, int n, int f, int step, qsizetype major, qsizetype minor, QRgb colour) {
  f -= 65536;  // counts up to 0, so that the sign of the sum decides
  if constexpr (kAlongRow) {
    // major is 1: the pixels are indexed from one past the last (end moves along with
    // the row), so that the loop counter is the index; four pixels per round.
    QRgb* end = p + n;
    qsizetype i = 1 - n;
    end[-n] = colour;
    const auto next = [&](qsizetype k) {
      f += step;
      if (f >= 0) {
        f -= 65536;
        end += minor;
      }
      end[k] = colour;
    };
    for (int odd = (n - 1) & 3; odd > 0; --odd) next(i++);
    for (; i != 0; i += 4) {
      next(i);
      next(i + 1);
      next(i + 2);
      next(i + 3);
    }
  } else {
    for (;;) {
      *p = colour;
      if (--n == 0) return;
      p += major;
      f += step;
      if (f >= 0) {
        f -= 65536;
        p += minor;
      }
    }
  }
}

// Fraction in Plot of a minor coordinate b in 16.16 that moves by inc per step: counted
// from the top (left) of its pixel when b grows, from the bottom (right) when it shrinks.
int Fraction(std::int64_t b, std::int64_t inc) {
  const std::int64_t low = b & 0xffff;  // b - floor(b) in 1/65536
  return static_cast<int>(inc >= 0 ? low : 65535 - low);
}

// A line whose end points may lie outside dst, in 26.6 fixed point after clipping. Steps
// the major coordinate a one pixel at a time from the lower end to the higher; b, the
// minor coordinate, follows in 16.16. kSteep: a is the row and b the column, otherwise
// the other way round.
template <bool kSteep>
void WalkClipped(const PixelView& dst, int a1, int b1, int a2, int b2, QRgb colour) {
  if (a1 > a2) {
    std::swap(a1, a2);
    std::swap(b1, b2);
  }
  // Slope in 16.16, truncated towards zero (a2 > a1 here); at most one pixel per step.
  const std::int64_t inc = static_cast<std::int64_t>(b2 - b1) * 65536 / (a2 - a1);
  // The square cap lengthens the line by half a pixel at each end and moves the start of
  // b back by half a step.
  const int from = a1 - 32, to = a2 + 32;
  int a = (from + 32) >> 6;        // first pixel: the nearest pixel centre at or after from
  const int end = (to + 32) >> 6;  // one past the last
  std::int64_t b = static_cast<std::int64_t>(b1) * 1024 - (inc >> 1);
  // b at the centre of pixel a; half a step further when the slope is positive.
  b += (static_cast<std::int64_t>(a) * 64 + (inc > 0 ? 32 : 0) - from) * inc >> 6;

  // Keep the steps k whose pixel lies in dst: 0 <= a + k < majorSize and
  // 0 <= b + k * inc < minorSize * 65536 (b moves one way, so they form one run).
  const int majorSize = kSteep ? dst.height : dst.width;
  const std::int64_t limit = static_cast<std::int64_t>(kSteep ? dst.width : dst.height) * 65536;
  std::int64_t lo = std::max(0, -a), hi = std::min(end - a, majorSize - a);  // lo..hi-1
  if (inc > 0) {
    if (b < 0) lo = std::max(lo, (-b + inc - 1) / inc);
    hi = std::min(hi, b < limit ? (limit - b + inc - 1) / inc : 0);
  } else if (inc < 0) {
    if (b >= limit) lo = std::max(lo, (b - limit) / -inc + 1);
    hi = std::min(hi, b >= 0 ? b / -inc + 1 : 0);
  } else if (b < 0 || b >= limit) {
    return;
  }
  if (hi <= lo) return;
  a += static_cast<int>(lo);
  b += lo * inc;
  const int m = static_cast<int>(b >> 16);  // floor
  QRgb* p = kSteep ? dst.row(a) + m : dst.row(m) + a;
  const qsizetype across = kSteep ? 1 : dst.stride;
  Plot<!kSteep>(p, static_cast<int>(hi - lo), Fraction(b, inc),
                static_cast<int>(inc >= 0 ? inc : -inc), kSteep ? dst.stride : 1,
                inc >= 0 ? across : -across, colour);
}

// A line between two pixels of dst, the same walk in whole numbers: every pixel of it
// lies within the box of its end points, so nothing needs clipping.
void WalkInside(const PixelView& dst, int x1, int y1, int x2, int y2, QRgb colour) {
  int dx = x2 - x1, dy = y2 - y1;
  const bool steep = std::abs(dx) < std::abs(dy);
  if (steep ? dy < 0 : dx < 0) {  // from the lower end of the major axis
    std::swap(x1, x2);
    std::swap(y1, y2);
    dx = -dx;
    dy = -dy;
  }
  const int length = steep ? dy : dx;  // > 0
  const int rise = steep ? dx : dy;
  const int inc = static_cast<int>(static_cast<std::int64_t>(rise) * 65536 / length);
  // From the centre of the first pixel, half a step on for a positive slope: the fraction
  // is then inc - floor(inc / 2); for a negative slope b starts on the pixel's top edge.
  const int f = inc > 0 ? inc - (inc >> 1) : (inc < 0 ? 65535 : 0);
  const int step = inc >= 0 ? inc : -inc;
  QRgb* p = dst.row(y1) + x1;
  if (steep)
    Plot<false>(p, length + 1, f, step, dst.stride, inc >= 0 ? 1 : -1, colour);
  else
    Plot<true>(p, length + 1, f, step, 1, inc >= 0 ? dst.stride : -dst.stride, colour);
}

bool Inside(const PixelView& dst, int x, int y) {
  return static_cast<unsigned>(x) < static_cast<unsigned>(dst.width) &&
         static_cast<unsigned>(y) < static_cast<unsigned>(dst.height);
}

}  // namespace

void DrawLine(const PixelView& dst, int x1, int y1, int x2, int y2, QRgb colour) {
  if (x1 == x2 && y1 == y2) {  // a point
    if (Inside(dst, x1, y1)) dst.row(y1)[x1] = colour;
    return;
  }
  if (Inside(dst, x1, y1) && Inside(dst, x2, y2)) {
    WalkInside(dst, x1, y1, x2, y2, colour);
    return;
  }
  double fx1 = x1, fy1 = y1, fx2 = x2, fy2 = y2;
  if (!ClipAxis(fx1, fy1, fx2, fy2, -1.0, dst.width + 1.0)) return;
  if (!ClipAxis(fy1, fx1, fy2, fx2, -1.0, dst.height + 1.0)) return;
  const int ax1 = To26Dot6(fx1), ay1 = To26Dot6(fy1);
  const int ax2 = To26Dot6(fx2), ay2 = To26Dot6(fy2);
  const int dx = std::abs(ax2 - ax1), dy = std::abs(ay2 - ay1);
  if (dx < dy)
    WalkClipped<true>(dst, ay1, ax1, ay2, ax2, colour);
  else if (dx > 0)  // clipped to a single 26.6 point: nothing
    WalkClipped<false>(dst, ax1, ay1, ax2, ay2, colour);
}

}  // namespace velk
