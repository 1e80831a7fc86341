// One-pixel lines written straight into a 32-bit image, pixel for pixel as Qt 6's raster
// painter draws them with a cosmetic pen (width 0, square cap) and no antialiasing, so a
// frame can draw hundreds of short lines without the painter's cost per line.
#pragma once

#include <QRgb>

#include "render/sprites.h"

namespace velk {

// Sets the pixels of the line from (x1, y1) to (x2, y2) to colour (opaque: it is written,
// not blended), clipped at the edges of dst. The painter's rule, reproduced here:
// - Equal end points set that one pixel.
// - The line steps along its longer axis (x on a tie) from its lower end to its higher,
//   one pixel per column (row), both end columns (rows) included. The other coordinate
//   moves by the slope s (its difference over the difference along the stepping axis) in
//   16.16 fixed point, truncated towards zero: at step k the pixel is floor(b + c + k * s),
//   b the start's other coordinate, c = ceil(s / 2) for a positive slope and 0 otherwise.
//   So an exact half goes to the smaller coordinate, and the far end pixel can fall one
//   short of the end point: (0, 20) to (600, 21) stays on row 20 throughout.
// - An end point outside the image first moves along the line, in double precision, onto
//   the box one pixel wider than the image on the left and top and two on the right and
//   bottom (x in -1..width+1, y in -1..height+1), and the moved end points are truncated
//   towards zero to 1/64 pixel; the walk then starts and ends at those, as above.
// - Only the pixels inside dst are written.
void DrawLine(const PixelView& dst, int x1, int y1, int x2, int y2, QRgb colour);

}  // namespace velk
