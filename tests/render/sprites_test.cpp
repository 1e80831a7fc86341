// The fixed pixels of the three sprites and the stated colours.
#include "render/sprites.h"

#include "render_fixture.h"

namespace velk {
namespace {

TEST(Sprites, SizesAndStatedPixels) {
  Renderer r;
  ASSERT_EQ(r.VHoverVertex.size(), QSize(9, 9));
  ASSERT_EQ(r.VSelVertex.size(), QSize(9, 9));
  ASSERT_EQ(r.VDot.size(), QSize(5, 5));
  ASSERT_EQ(r.CycleBuffer.size(), QSize(200, 40));

  // Hover ring: full blue at the middle of each side, white corners and centre.
  for (auto [x, y] : {std::pair{4, 0}, {0, 4}, {8, 4}, {4, 8}})
    EXPECT_EQ(Hex(r.VHoverVertex.pixel(x, y)), Hex(qRgb(40, 65, 254)));
  for (auto [x, y] : {std::pair{0, 0}, {8, 8}, {4, 4}})
    EXPECT_EQ(Hex(r.VHoverVertex.pixel(x, y)), Hex(kWhite));

  // Target: black ring, red patch with corner and edge colours, white centre.
  EXPECT_EQ(Hex(r.VSelVertex.pixel(4, 0)), Hex(kBlack));
  EXPECT_EQ(Hex(r.VSelVertex.pixel(0, 0)), Hex(kWhite));
  EXPECT_EQ(Hex(r.VSelVertex.pixel(4, 2)), Hex(kBlack));  // the inner square
  EXPECT_EQ(Hex(r.VSelVertex.pixel(3, 3)), Hex(qRgb(255, 34, 17)));
  EXPECT_EQ(Hex(r.VSelVertex.pixel(5, 5)), Hex(qRgb(255, 34, 17)));
  EXPECT_EQ(Hex(r.VSelVertex.pixel(4, 3)), Hex(qRgb(249, 121, 91)));
  EXPECT_EQ(Hex(r.VSelVertex.pixel(3, 4)), Hex(qRgb(249, 121, 91)));
  EXPECT_EQ(Hex(r.VSelVertex.pixel(4, 4)), Hex(kWhite));

  // Dot: black disc with white corners.
  int black = 0;
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) black += r.VDot.pixel(x, y) == kBlack;
  EXPECT_EQ(black, 21);
  EXPECT_EQ(Hex(r.VDot.pixel(0, 0)), Hex(kWhite));
  EXPECT_EQ(Hex(r.VDot.pixel(4, 4)), Hex(kWhite));
}

}  // namespace
}  // namespace velk
