#include "core/camera.h"

#include <algorithm>
#include <cmath>

namespace velk {

Camera ClampCamera(const Camera& camera) {
  Camera c = camera;
  c.zoom = std::isfinite(c.zoom) ? std::clamp(c.zoom, kMinZoom, kMaxZoom) : 1.0;
  // floor keeps a whole offset whole at the limit; the limit is at least 2.5e6.
  const double limit = std::floor(kCameraReach * c.zoom);
  const auto offset = [limit](double v) {
    return std::isfinite(v) ? std::clamp(v, -limit, limit) : 0.0;
  };
  c.offsetX = offset(c.offsetX);
  c.offsetY = offset(c.offsetY);
  return c;
}

ScreenTransform::ScreenTransform(const Camera& camera, double viewHeight)
    : camera_(ClampCamera(camera)),
      viewHeight_(static_cast<float>(viewHeight)),
      floorRow_(viewHeight - 3.0) {}

namespace {

// (v + offset) / zoom in 64 bits, rounded once to 32. An offset of 0 is not added: -0 + 0
// is +0, and at home every value must come back with its very bits (v / 1 is v).
float ToWorld(float v, double offset, double zoom) {
  double w = v;
  if (offset != 0) w += offset;
  return static_cast<float>(w / zoom);
}

}  // namespace

float ScreenTransform::worldX(float x) const { return ToWorld(x, camera_.offsetX, camera_.zoom); }

float ScreenTransform::worldY(float y) const {
  // The height above the floor row in 32-bit floats, as the mouse has always read it.
  return ToWorld(viewHeight_ - y - 3.0f, camera_.offsetY, camera_.zoom);
}

float ScreenTransform::worldLength(float pixels) const {
  return static_cast<float>(static_cast<double>(pixels) / camera_.zoom);
}

}  // namespace velk
