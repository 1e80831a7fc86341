// The selected block's highlight over a frame: a ring two pixels wide over the block's
// outline and just outside it, and a 5 x 5 square on each corner, through the camera and
// clipped at the view's edges; every other pixel as the frame had it.
#include <QImage>
#include <cmath>
#include <string>

#include "render/block_drawing.h"
#include "render/edit_overlay.h"
#include "render_fixture.h"

namespace velk {
namespace {

constexpr int kWidth = 640, kHeight = 341;

// The rule written out once more, pixel by pixel, from the block's corners on the screen.
bool inHighlight(int x, int y, int c0, int c1, int r0, int r1) {
  const bool ringBox = x >= c0 - 1 && x <= c1 + 1 && y >= r0 - 1 && y <= r1 + 1;
  const bool onBand = x == c0 - 1 || x == c0 || x == c1 || x == c1 + 1 || y == r0 - 1 || y == r0 ||
                      y == r1 || y == r1 + 1;
  bool corner = false;
  for (int cx : {c0, c1})
    for (int cy : {r0, r1}) corner |= std::abs(x - cx) <= 2 && std::abs(y - cy) <= 2;
  return (ringBox && onBand) || corner;
}

TEST(BlockHighlight, ARingOverTheOutlineAndASquareOnEachCornerThroughTheCamera) {
  const struct {
    const char* name;
    Camera camera;
    Block block;
  } cases[] = {
      {"at home", {}, {100, 20, 50, 30}},
      {"zoomed and moved", {.offsetX = 100, .offsetY = 40, .zoom = 2}, {200, 40, 50, 30}},
      {"half pixels at zoom 1.5", {.offsetX = -7, .offsetY = 3, .zoom = 1.5}, {10.5f, 0, 3, 1}},
      {"clipped at the left and the top",
       {.offsetX = 0, .offsetY = 0, .zoom = 1},
       {-20, 300, 40, 80}},
      {"one pixel each way", {}, {300, 100, 1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QImage img(kWidth, kHeight, QImage::Format_RGB32);
    img.fill(kWhite);
    const ScreenTransform screen(c.camera, kHeight);
    DirtyRect drawn;
    BlockList blocks;
    blocks.assign({c.block});
    DrawBlocks(ViewOf(img), screen, blocks, drawn);
    const QImage frame = img.copy();
    OverlayMarks marks;
    marks.camera = c.camera;
    marks.selected = true;
    marks.block = c.block;
    DrawEditOverlay(img, kWhite, marks);
    // The corners as the block is drawn: X * zoom - offsetX, FloorRow - (Y * zoom - offsetY).
    const double z = c.camera.zoom, floorRow = kHeight - 3;
    const int c0 = static_cast<int>(std::nearbyint(c.block.X * z - c.camera.offsetX));
    const int c1 = static_cast<int>(std::nearbyint((c.block.X + c.block.W) * z - c.camera.offsetX));
    const int r0 = static_cast<int>(
        std::nearbyint(floorRow - ((c.block.Y + c.block.H) * z - c.camera.offsetY)));
    const int r1 = static_cast<int>(std::nearbyint(floorRow - (c.block.Y * z - c.camera.offsetY)));
    int highlighted = 0, wrong = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const QRgb want = inHighlight(x, y, c0, c1, r0, r1) ? kBlockHighlight : frame.pixel(x, y);
        highlighted += img.pixel(x, y) == kBlockHighlight;
        if (img.pixel(x, y) != want && ++wrong <= 5)
          ADD_FAILURE() << "pixel " << x << ", " << y << ": " << Hex(img.pixel(x, y));
      }
    EXPECT_EQ(wrong, 0);
    EXPECT_GE(highlighted, 25);  // the marks were drawn: at least one whole corner square
    // The outline the frame drew lies under the ring: its corner pixel is highlighted.
    if (c0 >= 0 && r0 >= 0) {
      EXPECT_EQ(Hex(frame.pixel(c0, r0)), Hex(kBlockOutline));
    }
  }
}

TEST(BlockHighlight, NothingIsDrawnWithoutASelectedBlock) {
  QImage img(kWidth, kHeight, QImage::Format_RGB32);
  img.fill(kWhite);
  OverlayMarks marks;
  marks.block = {100, 20, 50, 30};  // not selected
  EXPECT_FALSE(marks.any());
  DrawEditOverlay(img, kWhite, marks);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) ASSERT_EQ(img.pixel(x, y), kWhite) << x << ", " << y;
}

}  // namespace
}  // namespace velk
