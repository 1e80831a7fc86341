// The toolbar pictures: size and format, something drawn, and distinct states.
#include "render/icons.h"

#include <gtest/gtest.h>

namespace velk {
namespace {

// The loops below walk this list, so a tool left out of it goes untested there without any
// failure.
constexpr Tool kTools[] = {Tool::New,      Tool::Open,     Tool::Save,   Tool::Construct,
                           Tool::Simulate, Tool::AddWheel, Tool::Delete, Tool::Globals};
constexpr PictureState kStates[] = {PictureState::Normal, PictureState::Pressed,
                                    PictureState::Disabled};

// Counts pixels with alpha above 0, so a faintly tinted pixel weighs as much as a solid one.
int Opaque(const QImage& img) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) n += qAlpha(img.pixel(x, y)) > 0;
  return n;
}

TEST(ToolPictures, EveryPictureIs24SquareAndDrawn) {
  for (Tool t : kTools)
    for (PictureState st : kStates) {
      SCOPED_TRACE(testing::Message() << int(t) << " " << int(st));
      const QImage img = ToolPicture(t, st);
      EXPECT_EQ(img.size(), QSize(24, 24));
      EXPECT_EQ(img.format(), QImage::Format_ARGB32);
      // A floor of 40 out of 576 pixels catches a blank or nearly blank picture but says nothing
      // about its shape.
      EXPECT_GT(Opaque(img), 40);
      // Only the pressed picture brings its own plate; the others let the button show.
      if (st == PictureState::Pressed) {
        EXPECT_EQ(qAlpha(img.pixel(12, 0)), 255);
      } else {
        EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0);
      }
    }
}

TEST(ToolPictures, StatesLookDifferent) {
  for (Tool t : {Tool::Construct, Tool::Simulate}) {
    SCOPED_TRACE(int(t));
    const QImage normal = ToolPicture(t, PictureState::Normal);
    const QImage pressed = ToolPicture(t, PictureState::Pressed);
    const QImage disabled = ToolPicture(t, PictureState::Disabled);
    // QImage compares contents, not identity, so two separately drawn but equal pictures would
    // fail here.
    EXPECT_NE(normal, pressed);
    EXPECT_NE(normal, disabled);
    EXPECT_NE(pressed, disabled);
  }
  for (Tool t : {Tool::AddWheel, Tool::Delete})
    EXPECT_NE(ToolPicture(t, PictureState::Normal), ToolPicture(t, PictureState::Disabled));
}

TEST(ToolPictures, DifferentToolsDifferentPictures) {
  for (Tool a : kTools) {
    for (Tool b : kTools) {
      // Only a tool paired with itself is skipped; each other pair is compared in both orders, 56
      // comparisons for 8 tools.
      if (a == b) continue;
      EXPECT_NE(ToolPicture(a, PictureState::Normal), ToolPicture(b, PictureState::Normal));
    }
  }
}

TEST(AppIcon, DrawnAtTheAskedSize) {
  for (int size : {16, 32, 64, 256}) {
    const QImage img = AppIcon(size);
    EXPECT_EQ(img.size(), QSize(size, size));
    // The bound grows with the area: more than 128 of 256 pixels at size 16, more than 32768 at
    // size 256.
    EXPECT_GT(Opaque(img), size * size / 2);
  }
  // Size 0 must yield a null image.
  EXPECT_TRUE(AppIcon(0).isNull());
}

}  // namespace
}  // namespace velk
