#include "core/model.h"

#include <cmath>

namespace velk {

void SetViewGeometry(Scene& s, double width, double height) {
  // Sizes are rounded to whole pixels, halves to even.
  s.ViewWidth = static_cast<std::int16_t>(std::nearbyint(width));
  s.ViewHeight = static_cast<std::int16_t>(std::nearbyint(height));
  s.RightWall = static_cast<float>(s.ViewWidth - 3);
  s.Ceiling = static_cast<float>(s.ViewHeight - 6);
}

}  // namespace velk
