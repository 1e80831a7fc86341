// Marks that the window draws over a finished frame of the renderer, into the copy it
// shows: the faint Snap to Grid lines under the scene, the dashed rectangle of a box
// selection or of a block being drawn, and the highlight of the selected block. They are
// never part of a picture the renderer alone produces (exports).
#pragma once

#include <QImage>
#include <QRgb>

#include "core/blocks.h"
#include "core/camera.h"

namespace velk {

// Model coordinates: X from the left, Y up from the floor, which lies on row height - 3 at
// home; every mark is drawn through the camera, as the renderer draws the scene.
struct OverlayMarks {
  float grid = 0;    // spacing of the grid lines in world pixels; 0 = no grid
  bool box = false;  // a selection rectangle from (x0, y0) to (x1, y1)
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  Camera camera;          // the view's camera
  bool selected = false;  // the selected block's highlight
  Block block{};          // the selected block

  bool any() const { return grid > 0 || box || selected; }
};

inline constexpr QRgb kGridColour = qRgb(222, 230, 240);   // a faint blue grey
inline constexpr QRgb kBlockHighlight = qRgb(0, 90, 255);  // a clear blue
inline constexpr int kHighlightCorner = 2;  // half the side of a corner's square, less one

// Draws the marks into image (Format_RGB32): a grid line is drawn only on pixels that show
// the ground colour, so that everything of the scene stays over it; the rectangle is a
// line of dashes, 4 pixels black and 4 white, over everything. With g = the spacing
// rounded to whole world pixels, the grid's columns are toPixel(k g zoom - offsetX) and its
// rows FloorRow - toPixel(k g zoom - offsetY) for every whole k; a corner (x, y) of the
// rectangle lies at column toPixel(x zoom - offsetX), row FloorRow - toPixel(y zoom -
// offsetY). The selected block's highlight, over everything: with c0, c1, r0 and r1 its
// columns and rows as the block is drawn (render/block_drawing.h), the pixels of columns
// c0 - 1 .. c1 + 1 and rows r0 - 1 .. r1 + 1 that lie in column c0 - 1, c0, c1 or c1 + 1 or
// in row r0 - 1, r0, r1 or r1 + 1 (a ring two pixels wide over the outline and just
// outside it), and the 5 x 5 pixels centred on each corner (c0 or c1, r0 or r1), where
// the corners are grabbed to resize, are kBlockHighlight; clipped at the edges.
void DrawEditOverlay(QImage& image, QRgb ground, const OverlayMarks& marks);

}  // namespace velk
