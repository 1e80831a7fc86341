#include "render/edit_overlay.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "render/pixel.h"

namespace velk {
namespace {

inline constexpr int kDash = 4;  // pixels of each dash of the rectangle

QRgb* row(QImage& image, int y) { return reinterpret_cast<QRgb*>(image.scanLine(y)); }

// Calls each(k) for the whole k with k * spacing within offset - spacing .. offset + size +
// spacing: the lines that may fall on the size pixels from offset on.
template <class Each>
void forEachLine(double spacing, double offset, int size, Each each) {
  const auto first = static_cast<long long>(std::floor(offset / spacing)) - 1;
  const auto last = static_cast<long long>(std::ceil((offset + size) / spacing)) + 1;
  for (long long k = first; k <= last; ++k) each(static_cast<double>(k));
}

void drawGrid(QImage& image, QRgb ground, float spacing, const ScreenTransform& screen) {
  const int step = toPixel(spacing);  // whole world pixels
  if (step <= 0) return;
  const int w = image.width(), h = image.height();
  const int floorRow = h - 3;
  const QRgb g = ground | 0xff000000u;  // RGB32 pixels carry an opaque alpha
  const Camera& camera = screen.camera();
  const double onScreen = step * camera.zoom;  // 2.5 .. 4 * step pixels apart
  // Rows of the heights 0, step, 2 step ... above the floor, and below it down to the edge.
  forEachLine(onScreen, camera.offsetY + floorRow - h, h, [&](double k) {
    const int y = floorRow - toPixel(screen.screenHeight(k * step));
    if (y < 0 || y >= h) return;
    QRgb* p = row(image, y);
    for (int x = 0; x < w; ++x)
      if (p[x] == g) p[x] = kGridColour;
  });
  std::vector<int> columns;
  forEachLine(onScreen, camera.offsetX, w, [&](double k) {
    const int x = toPixel(screen.screenX(k * step));
    if (x >= 0 && x < w) columns.push_back(x);
  });
  for (int y = 0; y < h; ++y) {
    QRgb* p = row(image, y);
    for (int x : columns)
      if (p[x] == g) p[x] = kGridColour;
  }
}

void drawBox(QImage& image, const OverlayMarks& m, const ScreenTransform& screen) {
  const int floorRow = image.height() - 3;
  // Sides beyond the image are drawn just outside it, so that the walk stays short.
  const int w = image.width(), h = image.height();
  auto col = [w, &screen](float x) { return std::clamp(toPixel(screen.screenX(x)), -1, w); };
  auto line = [h, floorRow, &screen](float y) {
    return std::clamp(floorRow - toPixel(screen.screenHeight(y)), -1, h);
  };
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

// Every pixel of columns x0..x1 and rows y0..y1 that lies in the image.
void fillRect(QImage& image, int x0, int y0, int x1, int y1, QRgb colour) {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, image.width() - 1);
  y1 = std::min(y1, image.height() - 1);
  if (x0 > x1) return;  // wholly beside the image
  for (int y = y0; y <= y1; ++y) std::fill(row(image, y) + x0, row(image, y) + x1 + 1, colour);
}

void drawHighlight(QImage& image, const Block& block, const ScreenTransform& screen) {
  const BlockFaces f = FacesOf(block);
  // As the block is drawn; clamped well outside the image so that the sums stay small.
  const int w = image.width(), h = image.height();
  const auto col = [&](double x) { return std::clamp(toPixel(screen.screenX(x)), -8, w + 8); };
  const auto line = [&](double y) { return std::clamp(toPixel(screen.screenRow(y)), -8, h + 8); };
  const int c0 = col(f.left), c1 = col(f.right), r0 = line(f.top), r1 = line(f.bottom);
  fillRect(image, c0 - 1, r0 - 1, c1 + 1, r0, kBlockHighlight);  // top band
  fillRect(image, c0 - 1, r1, c1 + 1, r1 + 1, kBlockHighlight);  // bottom band
  fillRect(image, c0 - 1, r0 - 1, c0, r1 + 1, kBlockHighlight);  // left band
  fillRect(image, c1, r0 - 1, c1 + 1, r1 + 1, kBlockHighlight);  // right band
  constexpr int d = kHighlightCorner;
  for (int x : {c0, c1})
    for (int y : {r0, r1}) fillRect(image, x - d, y - d, x + d, y + d, kBlockHighlight);
}

}  // namespace

void DrawEditOverlay(QImage& image, QRgb ground, const OverlayMarks& marks) {
  if (image.isNull() || image.format() != QImage::Format_RGB32) return;
  const ScreenTransform screen(marks.camera, image.height());
  if (marks.grid > 0) drawGrid(image, ground, marks.grid, screen);
  if (marks.selected) drawHighlight(image, marks.block, screen);
  if (marks.box) drawBox(image, marks, screen);
}

}  // namespace velk
