// The three small marker pictures of the scene and the strip, and the pixel-for-pixel
// block copy that places them (white background included), clipped at the edges.
#pragma once

#include <QImage>
#include <QRgb>

namespace velk {

inline constexpr QRgb kHoverBlue = qRgb(40, 65, 254);

// 9 x 9: a blue ring about one pixel thick with softened edges, on white.
QImage MakeHoverSprite();
// 9 x 9: a target on white: black ring, a black 5 x 5 rounded square outline inside it,
// and in that a 3 x 3 red patch with a white centre.
QImage MakeSelectSprite();
// 5 x 5: a black disc, the four corner pixels white.
QImage MakeDotSprite();

// Direct access to the pixels of a 32-bit image, taken while a painter may also be
// drawing into it (the raster painter writes straight into the same memory).
struct PixelView {
  QRgb* bits = nullptr;
  qsizetype stride = 0;  // in pixels
  int width = 0, height = 0;
  QRgb* row(int y) const { return bits + y * stride; }
};
// The image must be a 32-bit format and not shared (it is detached here if it is).
PixelView ViewOf(QImage& image);

// Copies every pixel of src (a 32-bit image) into dst with src's top-left corner at
// (x, y); the parts that fall outside dst are dropped, nothing is moved.
void CopyBlock(const PixelView& dst, const QImage& src, int x, int y);

// A filled disc of radius 2 centred on (cx, cy): 5 x 5 pixels without the corners, the
// pixels the painter sets for a filled circle of that radius. Clipped.
void FillDot(const PixelView& dst, int cx, int cy, QRgb colour);

}  // namespace velk
