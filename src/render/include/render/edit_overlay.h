// Marks that the window draws over a finished frame of the renderer, into the copy it
// shows: the faint Snap to Grid lines under the scene and the dashed rectangle of a box
// selection. They are never part of a picture the renderer alone produces (exports).
#pragma once

#include <QImage>
#include <QRgb>

#include "core/camera.h"

namespace velk {

// Model coordinates: X from the left, Y up from the floor, which lies on row height - 3 at
// home; every mark is drawn through the camera, as the renderer draws the scene.
struct OverlayMarks {
  float grid = 0;    // spacing of the grid lines in world pixels; 0 = no grid
  bool box = false;  // a selection rectangle from (x0, y0) to (x1, y1)
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  Camera camera;  // the view's camera

  bool any() const { return grid > 0 || box; }
};

inline constexpr QRgb kGridColour = qRgb(222, 230, 240);  // a faint blue grey

// Draws the marks into image (Format_RGB32): a grid line is drawn only on pixels that show
// the ground colour, so that everything of the scene stays over it; the rectangle is a
// line of dashes, 4 pixels black and 4 white, over everything. With g = the spacing
// rounded to whole world pixels, the grid's columns are toPixel(k g zoom - offsetX) and its
// rows FloorRow - toPixel(k g zoom - offsetY) for every whole k; a corner (x, y) of the
// rectangle lies at column toPixel(x zoom - offsetX), row FloorRow - toPixel(y zoom -
// offsetY).
void DrawEditOverlay(QImage& image, QRgb ground, const OverlayMarks& marks);

}  // namespace velk
