/*
 * Paints the scene's blocks into a pixel view as filled rectangles with a one-pixel outline,
 * clipped to the view, and adds two opposite corners of each painted part to the dirty rectangle.
 */
#include "render/block_drawing.h"

#include <algorithm>

#include "render/pixel.h"

namespace velk {

void DrawBlocks(const PixelView& dst, const ScreenTransform& screen, const BlockList& blocks,
                DirtyRect& drawn) {
  const BlockIndex* index = blocks.index();  // the faces the physics reads, formed once
  if (dst.width <= 0 || dst.height <= 0 || !index) return;
  for (const BlockFaces& f : index->faces()) {
    const int c0 = toPixel(screen.screenX(f.left)), c1 = toPixel(screen.screenX(f.right));
    const int r0 = toPixel(screen.screenRow(f.top)), r1 = toPixel(screen.screenRow(f.bottom));
    const int x0 = std::max(c0, 0), x1 = std::min(c1, dst.width - 1);
    const int y0 = std::max(r0, 0), y1 = std::min(r1, dst.height - 1);
    if (x0 > x1 || y0 > y1) continue;  // outside the view
    for (int y = y0; y <= y1; ++y) {
      QRgb* row = dst.row(y);
      // Tested against the unclipped edges, so a block reaching past the view shows no outline
      // along the view's border.
      const bool edgeRow = y == r0 || y == r1;
      for (int x = x0; x <= x1; ++x)
        row[x] = edgeRow || x == c0 || x == c1 ? kBlockOutline : kBlockFill;
    }
    drawn.add(x0, y0);
    drawn.add(x1, y1);
  }
}

}  // namespace velk
