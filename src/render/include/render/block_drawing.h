// The scene's blocks as the view shows them: filled rectangles under the links and
// vertices, through the camera.
#pragma once

#include <QRgb>

#include "core/blocks.h"
#include "core/camera.h"
#include "render/dirty_rect.h"
#include "render/sprites.h"

namespace velk {

inline constexpr QRgb kBlockFill = qRgb(96, 96, 96);  // dark grey
inline constexpr QRgb kBlockOutline = qRgb(0, 0, 0);  // black

// Each block in file order, a later one over an earlier one: with c0 = toPixel(screenX(X)),
// c1 = toPixel(screenX(float(X + W))), r0 = toPixel(screenRow(float(Y + H))) and
// r1 = toPixel(screenRow(Y)), every pixel of columns c0..c1 and rows r0..r1 is kBlockFill,
// but those of column c0 or c1 or row r0 or r1, which are kBlockOutline; clipped at the
// edges of dst, added to drawn.
void DrawBlocks(const PixelView& dst, const ScreenTransform& screen, const BlockList& blocks,
                DirtyRect& drawn);

}  // namespace velk
