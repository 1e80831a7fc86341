#include "render/edit_overlay.h"

#include <algorithm>
#include <cmath>

#include "render/pixel.h"

namespace velk {
namespace {

inline constexpr int kDash = 4;  // pixels of each dash of the rectangle

QRgb* row(QImage& image, int y) { return reinterpret_cast<QRgb*>(image.scanLine(y)); }

void drawGrid(QImage& image, QRgb ground, float spacing) {
  const int step = toPixel(spacing);
  if (step <= 0) return;
  const int w = image.width(), h = image.height();
  const int floorRow = h - 3;
  const QRgb g = ground | 0xff000000u;  // RGB32 pixels carry an opaque alpha
  // Rows of the heights 0, step, 2 step ... above the floor, and below it down to the edge.
  for (int y = floorRow % step; y < h; y += step) {
    QRgb* p = row(image, y);
    for (int x = 0; x < w; ++x)
      if (p[x] == g) p[x] = kGridColour;
  }
  for (int y = 0; y < h; ++y) {
    QRgb* p = row(image, y);
    for (int x = 0; x < w; x += step)
      if (p[x] == g) p[x] = kGridColour;
  }
}

void drawBox(QImage& image, const OverlayMarks& m) {
  const int floorRow = image.height() - 3;
  // Sides beyond the image are drawn just outside it, so that the walk stays short.
  const int w = image.width(), h = image.height();
  auto col = [w](float x) { return std::clamp(toPixel(x), -1, w); };
  auto line = [h, floorRow](float y) { return std::clamp(floorRow - toPixel(y), -1, h); };
  const int left = col(std::min(m.x0, m.x1)), right = col(std::max(m.x0, m.x1));
  const int top = line(std::max(m.y0, m.y1)), bottom = line(std::min(m.y0, m.y1));
  // Walks the outline clockwise from the top-left corner; the dash pattern runs on round it.
  int n = 0;
  auto dot = [&](int x, int y) {
    const QRgb c = (n++ / kDash) % 2 == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
    if (x >= 0 && y >= 0 && x < w && y < h) row(image, y)[x] = c;
  };
  for (int x = left; x < right; ++x) dot(x, top);
  for (int y = top; y < bottom; ++y) dot(right, y);
  for (int x = right; x > left; --x) dot(x, bottom);
  for (int y = bottom; y > top; --y) dot(left, y);
  if (left == right && top == bottom) dot(left, top);
}

}  // namespace

void DrawEditOverlay(QImage& image, QRgb ground, const OverlayMarks& marks) {
  if (image.isNull() || image.format() != QImage::Format_RGB32) return;
  if (marks.grid > 0) drawGrid(image, ground, marks.grid);
  if (marks.box) drawBox(image, marks);
}

}  // namespace velk
