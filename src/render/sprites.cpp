#include "render/sprites.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace velk {
namespace {

constexpr QRgb kWhite = qRgb(255, 255, 255);
constexpr QRgb kBlack = qRgb(0, 0, 0);

// Builds a sprite from rows of characters, one per pixel.
QImage FromRows(const char* const* rows, int size, QRgb (*colourOf)(char)) {
  QImage img(size, size, QImage::Format_RGB32);
  for (int y = 0; y < size; ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < size; ++x) line[x] = colourOf(rows[y][x]);
  }
  return img;
}

// Mixes white and c, t = 0 white .. 1 c; each channel rounded to nearest (halves to even).
QRgb OverWhite(QRgb c, double t) {
  auto mix = [t](int v) { return static_cast<int>(std::nearbyint(255.0 + (v - 255.0) * t)); };
  return qRgb(mix(qRed(c)), mix(qGreen(c)), mix(qBlue(c)));
}

}  // namespace

QImage MakeHoverSprite() {
  // Coverage of each pixel falls off linearly with the distance of its centre from a
  // circle of radius 4 around the centre pixel: full on the circle, none one pixel away.
  QImage img(9, 9, QImage::Format_RGB32);
  for (int y = 0; y < 9; ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < 9; ++x) {
      const double d = std::hypot(x - 4.0, y - 4.0);
      const double cover = std::clamp(1.0 - std::abs(d - 4.0), 0.0, 1.0);
      line[x] = OverWhite(kHoverBlue, cover);
    }
  }
  return img;
}

QImage MakeSelectSprite() {
  // o ring, s square outline, c red corner, e red edge-middle, . white.
  static const char* const rows[9] = {
      "...ooo...",  //
      ".oo...oo.",  //
      ".o.sss.o.",  //
      "o.scecs.o",  //
      "o.se.es.o",  //
      "o.scecs.o",  //
      ".o.sss.o.",  //
      ".oo...oo.",  //
      "...ooo...",  //
  };
  return FromRows(rows, 9, [](char ch) -> QRgb {
    switch (ch) {
      case 'o':
      case 's':
        return kBlack;
      case 'c':
        return qRgb(255, 34, 17);
      case 'e':
        return qRgb(249, 121, 91);
      default:
        return kWhite;
    }
  });
}

QImage MakeDotSprite() {
  static const char* const rows[5] = {".###.", "#####", "#####", "#####", ".###."};
  return FromRows(rows, 5, [](char ch) { return ch == '#' ? kBlack : kWhite; });
}

PixelView ViewOf(QImage& image) {
  PixelView v;
  if (image.isNull()) return v;
  v.bits = reinterpret_cast<QRgb*>(image.bits());  // detaches a shared image
  v.stride = image.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
  v.width = image.width();
  v.height = image.height();
  return v;
}

void CopyBlock(const PixelView& dst, const QImage& src, int x, int y) {
  if (!dst.bits) return;
  // Clip the source rectangle against the destination; work in long long so that a far
  // position cannot overflow.
  const long long x0 = std::max<long long>(x, 0),
                  x1 = std::min<long long>(static_cast<long long>(x) + src.width(), dst.width);
  const long long y0 = std::max<long long>(y, 0),
                  y1 = std::min<long long>(static_cast<long long>(y) + src.height(), dst.height);
  if (x0 >= x1 || y0 >= y1) return;
  const auto count = static_cast<std::size_t>(x1 - x0);
  for (long long row = y0; row < y1; ++row) {
    const auto* from = reinterpret_cast<const QRgb*>(src.constScanLine(static_cast<int>(row - y)));
    std::memcpy(dst.row(static_cast<int>(row)) + x0, from + (x0 - x), count * sizeof(QRgb));
  }
}

void FillDot(const PixelView& dst, int cx, int cy, QRgb colour) {
  if (!dst.bits) return;
  // Half-widths of the five rows of the disc, from the top.
  static constexpr int kHalf[5] = {1, 2, 2, 2, 1};
  for (int k = 0; k < 5; ++k) {
    const long long y = static_cast<long long>(cy) + k - 2;
    if (y < 0 || y >= dst.height) continue;
    const long long from = std::max<long long>(static_cast<long long>(cx) - kHalf[k], 0);
    const long long to = std::min<long long>(static_cast<long long>(cx) + kHalf[k], dst.width - 1);
    QRgb* line = dst.row(static_cast<int>(y));
    for (long long x = from; x <= to; ++x) line[x] = colour;
  }
}

}  // namespace velk
