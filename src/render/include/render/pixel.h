// Mapping the model's real-valued view coordinates to whole pixel positions, the one
// rule every drawing step of the renderer uses.
#pragma once

#include <cmath>

namespace velk {

// Largest pixel coordinate handed to the painter. Far beyond any view, small enough that
// the conversion to int is defined; a point further out (a vertex flung away, a wild
// value from a file) is pulled in to this limit, which only bends lines that leave the
// view anyway.
inline constexpr double kPixelLimit = 1.0e9;

// Nearest whole pixel, halves to the even neighbour (std::nearbyint under the default
// rounding mode). Clamped to +-kPixelLimit first so the conversion is defined; NaN maps
// to -kPixelLimit, far off the view.
inline int toPixel(double v) {
  if (!(v >= -kPixelLimit)) return static_cast<int>(-kPixelLimit);  // clamp, also NaN
  if (v > kPixelLimit) return static_cast<int>(kPixelLimit);        // clamp
  return static_cast<int>(std::nearbyint(v));                       // halves to even
}

}  // namespace velk
