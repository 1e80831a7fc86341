#include "render/ground_marks.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "render/pixel.h"

namespace velk {
namespace {

// The digits and the minus sign, 5 bits a row, the leftmost column in bit 4.
constexpr std::array<std::array<std::uint8_t, kGlyphHeight>, 11> kGlyphs = {{
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E},  // 0
    {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},  // 1
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F},  // 2
    {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},  // 3
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02},  // 4
    {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},  // 5
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E},  // 6
    {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},  // 7
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E},  // 8
    {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},  // 9
    {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00},  // -
}};

// Longest label in pixels beyond its tick: the gap and up to 10 characters.
constexpr int kLabelReach = kLabelGap + 10 * kGlyphAdvance;

void SetPixel(const PixelView& dst, int x, int y) {
  if (x >= 0 && y >= 0 && x < dst.width && y < dst.height) dst.row(y)[x] = kGroundMarkColour;
}

void DrawLabel(const PixelView& dst, const std::string& text, int left, int top) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto glyph = LabelGlyph(text[i]);
    const int x0 = left + static_cast<int>(i) * kGlyphAdvance;
    for (int r = 0; r < kGlyphHeight; ++r)
      for (int x = 0; x < kGlyphWidth; ++x)
        if (glyph[r] >> (kGlyphWidth - 1 - x) & 1) SetPixel(dst, x0 + x, top + r);
  }
}

// The ticks and labels of the world X within reach of the view, left to right.
void DrawTicks(const PixelView& dst, const ScreenTransform& screen, int groundRow) {
  const Camera& camera = screen.camera();
  const double spacing = kTickSpacing * camera.zoom;  // 25 .. 400 screen pixels
  // Ticks whose label may reach into the view, and the ticks on it; the camera's clamp
  // keeps k within some 10^6 of 0.
  const auto first = static_cast<long long>(std::floor((camera.offsetX - kLabelReach) / spacing));
  const auto last = static_cast<long long>(std::ceil((camera.offsetX + dst.width) / spacing));
  for (long long k = first; k <= last; ++k) {
    const double worldX = kTickSpacing * static_cast<double>(k);
    const int c = toPixel(screen.screenX(worldX));
    for (int y = groundRow - kTickRise; y <= groundRow; ++y) SetPixel(dst, c, y);
    if (k % kTicksPerLabel == 0)
      DrawLabel(dst, std::to_string(100 * k), c + kLabelGap, groundRow - kLabelRise);
  }
}

}  // namespace

std::array<std::uint8_t, kGlyphHeight> LabelGlyph(char c) {
  if (c >= '0' && c <= '9') return kGlyphs[static_cast<std::size_t>(c - '0')];
  if (c == '-') return kGlyphs[10];
  return {};
}

void DrawGroundMarks(const PixelView& dst, const ScreenTransform& screen, bool sideWalls,
                     DirtyRect& drawn) {
  const bool line = !sideWalls || !screen.camera().atHome();
  if (!line || dst.width <= 0 || dst.height <= 0) return;
  // The row of world height 0 through the camera.
  const int groundRow = toPixel(screen.screenRow(0.0));
  const int top = sideWalls ? groundRow : groundRow - kLabelRise;  // the marks' highest row
  if (groundRow < 0 || top >= dst.height) return;                  // nothing of them in the view
  if (groundRow < dst.height) std::fill_n(dst.row(groundRow), dst.width, kGroundMarkColour);
  if (!sideWalls) DrawTicks(dst, screen, groundRow);
  drawn.add(0, top);
  drawn.add(dst.width - 1, groundRow);
}

}  // namespace velk
