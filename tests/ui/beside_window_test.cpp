// Where a tool window opens beside the main window: right of its frame where the screen has
// room, else left of it, else where it leaves the scene view free or covers the least of it,
// always inside the screen's available area.
#include "ui/beside_window.h"

#include <gtest/gtest.h>

namespace velk {
namespace {

// A main window of the program's size: a frame of 644 x 515 with the scene view 640 x 341
// two pixels in from its left and 28 below its top.
QRect ViewIn(const QRect& frame) { return QRect(frame.left() + 2, frame.top() + 28, 640, 341); }

TEST(BesideWindow, RightOfTheFrameElseLeftElseTheSceneViewLeftFree) {
  struct Case {
    const char* what;
    QRect area;
    QPoint window;  // top left of the main window's frame
    QSize dialog;   // the tool window's frame
    QRect expected;
  };
  const QSize frame(644, 515);
  const Case cases[] = {
      {"centred on a wide screen: right, moved up to fit", QRect(0, 0, 1600, 900), QPoint(478, 192),
       QSize(470, 780), QRect(1122, 120, 470, 780)},
      {"at the left edge: right, level with its top", QRect(0, 0, 1600, 900), QPoint(0, 40),
       QSize(470, 780), QRect(644, 40, 470, 780)},
      {"at the right edge: left", QRect(0, 0, 1600, 900), QPoint(956, 100), QSize(470, 780),
       QRect(486, 100, 470, 780)},
      {"just room on the right", QRect(0, 0, 1600, 900), QPoint(486, 0), QSize(470, 780),
       QRect(1130, 0, 470, 780)},
      {"a screen beside another, below a panel", QRect(1600, 30, 1920, 1050), QPoint(1700, 40),
       QSize(470, 780), QRect(2344, 40, 470, 780)},
      {"no room beside: below, over the panel but not the scene", QRect(0, 0, 1600, 900),
       QPoint(478, 100), QSize(600, 400), QRect(478, 500, 600, 400)},
      {"no room anywhere: the least of the scene covered", QRect(0, 0, 1280, 800), QPoint(318, 142),
       QSize(470, 780), QRect(810, 20, 470, 780)},
      {"larger than the area: its top left corner", QRect(0, 0, 1280, 800), QPoint(318, 142),
       QSize(2000, 1000), QRect(0, 0, 2000, 1000)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QRect window(c.window, frame);
    const QRect placed = PlaceBesideWindow(window, ViewIn(window), c.dialog, c.area);
    EXPECT_EQ(placed, c.expected);
  }
}

TEST(BesideWindow, NeverOverlapsTheFrameWhereAnyRoomBesideIt) {
  // Every position of the main window on a wide screen that leaves room on one side.
  const QRect area(0, 0, 1920, 1080);
  const QSize frame(644, 515), dialog(470, 780);
  for (int x = 0; x + frame.width() <= area.width(); x += 37)
    for (int y = 0; y + frame.height() <= area.height(); y += 53) {
      const QRect window(QPoint(x, y), frame);
      const QRect placed = PlaceBesideWindow(window, ViewIn(window), dialog, area);
      SCOPED_TRACE(testing::Message() << x << "," << y);
      EXPECT_TRUE(area.contains(placed));
      EXPECT_FALSE(placed.intersects(window));
      EXPECT_TRUE(placed.left() == window.right() + 1 || placed.right() + 1 == window.left());
    }
}

}  // namespace
}  // namespace velk
