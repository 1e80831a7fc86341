// The rectangle of the back buffer a frame has drawn into, so that the next frame need
// clear only that part: outside it the buffer still holds the ground colour.
#pragma once

#include <QRect>
#include <algorithm>

namespace velk {

struct DirtyRect {
  // Margin around every point: covers a line's end pixel and the painter's rounding.
  static constexpr int kPad = 2;
  int left = 0, top = 0, right = -1, bottom = -1;  // inclusive; empty when right < left

  bool empty() const { return right < left; }
  void clear() { *this = DirtyRect{}; }
  // Adds the box of half-size `radius` around (x, y). Coordinates come from toPixel and
  // stay within +-1e9, so the sums cannot overflow an int.
  void add(int x, int y, int radius = 0) {
    const int r = radius + kPad;
    if (empty()) {
      left = x - r, top = y - r, right = x + r, bottom = y + r;
      return;
    }
    left = std::min(left, x - r);
    top = std::min(top, y - r);
    right = std::max(right, x + r);
    bottom = std::max(bottom, y + r);
  }
  // The part inside an image of the given size.
  QRect within(int width, int height) const {
    if (empty()) return {};
    const int l = std::max(left, 0), t = std::max(top, 0);
    const int r = std::min(right, width - 1), b = std::min(bottom, height - 1);
    if (r < l || b < t) return {};
    return QRect(l, t, r - l + 1, b - t + 1);
  }
};

}  // namespace velk
