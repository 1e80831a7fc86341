// The marks on the ground of the scene view that let motion be seen when the view moves
// with the camera or the side walls are off: the floor line, a tick every 100 world pixels
// along it and the world X written at every fifth tick. Without them (camera at home,
// walls standing) the view shows no floor, wall, grid or text at all.
#pragma once

#include <QRgb>
#include <array>
#include <cstdint>

#include "core/camera.h"
#include "render/dirty_rect.h"
#include "render/sprites.h"

namespace velk {

inline constexpr QRgb kGroundMarkColour = qRgb(128, 128, 128);  // line, ticks and labels
inline constexpr double kTickSpacing = 100.0;                   // world pixels between ticks
inline constexpr int kTicksPerLabel = 5;                        // a label every 500 world pixels
inline constexpr int kTickRise = 4;     // a tick's rows above the floor line
inline constexpr int kLabelGap = 3;     // columns from a tick to its label
inline constexpr int kLabelRise = 12;   // rows from the floor line up to a label's top
inline constexpr int kGlyphWidth = 5;   // a label's characters: 5 x 7 pixels,
inline constexpr int kGlyphHeight = 7;  // one blank column between two
inline constexpr int kGlyphAdvance = 6;

// Where the marks go, pixel by pixel (F = toPixel(FloorRow + offsetY), the row of world
// height 0 through the camera, whatever the zoom; toPixel rounds halves to even):
// - the floor line, when the camera is off home or sideWalls is false: every column of
//   row F;
// - only when sideWalls is false, for every whole k: the tick of world X = 100 k, at
//   column c = toPixel(100 k * zoom - offsetX), rows F - 4 .. F;
// - and where k is a multiple of 5 its label, the decimal text of 100 k ("-" before a
//   negative one), character i with its top-left at (c + 3 + 6 i, F - 12), so rows
//   F - 12 .. F - 6; a character's pixels are those set in LabelGlyph.
// All in kGroundMarkColour, clipped at the edges of dst, added to drawn.
void DrawGroundMarks(const PixelView& dst, const ScreenTransform& screen, bool sideWalls,
                     DirtyRect& drawn);

// The 5 x 7 pixels of a label character ('0'..'9' and '-'): row r (0 the top) sets column
// x (0 the left) when bit 4 - x of the row is set. Any other character is blank.
std::array<std::uint8_t, kGlyphHeight> LabelGlyph(char c);

}  // namespace velk
