#include "core/camera_moves.h"

#include <algorithm>
#include <cmath>

namespace velk {
namespace {

// The mean X of the live vertices, false when there is none.
bool MeanX(const Document& doc, double& mean) {
  double sum = 0;
  int n = 0;
  for (int i = 1; i <= MaxVertices; ++i) {
    if (doc.Vertices[i].InUse != kTrue) continue;
    sum += static_cast<double>(doc.Vertices[i].X);
    ++n;
  }
  if (n == 0) return false;
  mean = sum / n;
  return true;
}

// The offsetX range that keeps a view of the given width within the walls' span, or the
// span within the view when the view is wider: 0 .. floor(d) or ceil(d) .. 0.
double WithinWalls(double offsetX, const View& view, double zoom) {
  const double d = (static_cast<double>(view.RightWall) + 3.0) * zoom - view.ViewWidth;
  if (!std::isfinite(d)) return offsetX;
  const double lo = d >= 0 ? 0.0 : std::ceil(d);
  const double hi = d >= 0 ? std::floor(d) : 0.0;
  return std::clamp(offsetX, lo, hi);
}

}  // namespace

bool FollowBot(View& view, const Document& doc, bool walls) {
  double mean = 0;
  if (!MeanX(doc, mean) || !std::isfinite(mean)) return false;
  const Camera before = view.camera;
  Camera c = ClampCamera(before);
  const double target = mean * c.zoom - view.ViewWidth / 2.0;
  if (!std::isfinite(target)) return false;
  // Whole pixels, halves to even.
  c.offsetX = std::nearbyint(std::abs(target - c.offsetX) > kFollowSlack ? target : c.offsetX);
  if (walls) c.offsetX = WithinWalls(c.offsetX, view, c.zoom);
  c.offsetY = std::max(c.offsetY, 0.0);
  view.camera = ClampCamera(c);
  return !(view.camera == before);
}

void ZoomAbout(View& view, double zoom, double x, double y) {
  if (!std::isfinite(zoom) || !std::isfinite(x) || !std::isfinite(y)) return;
  const Camera c = ClampCamera(view.camera);
  const double height = (view.ViewHeight - 3.0) - y;  // the point's height above FloorRow
  // The world point under (x, y), in 64 bits.
  const double worldX = (x + c.offsetX) / c.zoom;
  const double worldY = (height + c.offsetY) / c.zoom;
  Camera next = c;
  next.zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
  next.offsetX = worldX * next.zoom - x;
  next.offsetY = worldY * next.zoom - height;
  view.camera = ClampCamera(next);
}

void ZoomAboutCentre(View& view, double zoom) {
  ZoomAbout(view, zoom, view.ViewWidth / 2.0, view.ViewHeight / 2.0);
}

double SteppedZoom(double zoom, int steps) {
  // Levels k of the ladder 2^(k/4), k in -8..8 (0.25 .. 4): the nearest level to zoom,
  // moved by steps, so that repeated steps never drift off the ladder.
  const double z = ClampCamera(Camera{.zoom = zoom}).zoom;
  const double level = std::clamp(std::nearbyint(4.0 * std::log2(z)) + steps, -8.0, 8.0);
  return std::exp2(level / 4.0);
}

void PanView(View& view, double dx, double dy) {
  if (!std::isfinite(dx) || !std::isfinite(dy)) return;
  Camera c = ClampCamera(view.camera);
  c.offsetX = std::nearbyint(c.offsetX - dx);
  c.offsetY = std::max(std::nearbyint(c.offsetY + dy), 0.0);
  view.camera = ClampCamera(c);
}

void CameraHome(View& view) { view.camera = Camera{}; }

}  // namespace velk
