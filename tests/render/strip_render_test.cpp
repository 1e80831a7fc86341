// Pixel tests of the muscle-cycle strip: link figures with their wrap-around copies,
// their colours, and the picked link's marker.
#include <utility>
#include <vector>

#include "render_fixture.h"
#include "support/scene_builder.h"

namespace velk {
namespace {

struct Point {
  int x, y;
};

class StripTest : public RenderTest {
 protected:
  Link& muscle(int timing, int pspan, float stren) {
    // The right end takes the lower slot, the order these scenes have always had.
    const int right = NextVertex(s.doc, {.X = 200, .Y = 100});
    const int left = NextVertex(s.doc, {.X = 100, .Y = 100});
    return s.doc.Links[NextLink(
        s.doc,
        {.id1 = left, .id2 = right, .timing = timing, .pspan = pspan, .stren = stren, .phase = 1})];
  }
  // The figures alone: the scene pass without the strip's fixed marks.
  void drawFigures() {
    r.clearStrip();
    draw();
  }
  bool columnHasColour(int x, int fromRow, int toRow, QRgb colour) const {
    for (int y = fromRow; y <= toRow; ++y)
      if (r.CycleBuffer.pixel(x, y) == colour) return true;
    return false;
  }
  bool columnsWhite(int from, int to) const {
    for (int x = from; x <= to; ++x)
      for (int y = 0; y < 40; ++y)
        if (r.CycleBuffer.pixel(x, y) != kWhite) return false;
    return true;
  }
};

TEST_F(StripTest, FiguresWithTheirWrapAroundCopies) {
  const struct {
    const char* name;
    int timing, pspan;
    float stren;
    std::vector<Point> grey;                 // pixels the figure sets
    std::vector<std::pair<int, int>> blank;  // column ranges left white
    std::vector<int> crossed;                // columns the figure crosses between rows 11 and 16
  } cases[] = {
      {"right foot past 200 re-enters at the left and ends at column 10",
       190,
       20,
       10,
       {{192, 9}, {170, 19}, {10, 19}},
       {{11, 169}},
       {0, 199}},
      {"left foot before 0 re-enters at the right",
       5,
       20,
       10,
       {{7, 9}, {25, 19}, {185, 19}},
       {{26, 184}},
       {0, 199}},
      {"no wrap; negative strength points down",
       100,
       20,
       -5,
       {{102, 24}, {80, 19}, {120, 19}},
       {{0, 79}, {121, 199}},
       {}},
      {"pspan 0: one line from the apex to the timing column",
       100,
       0,
       10,
       {{102, 9}, {100, 19}},
       {{0, 99}, {103, 199}},
       {}},
      {"apex row 19 - 2.5 rounds half to even, to 16", 100, 20, 2.5f, {{102, 16}}, {}, {}},
      {"right foot exactly 200: no copy", 180, 20, 10, {{182, 9}, {160, 19}}, {{0, 159}}, {}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    s.doc.Links = {};
    s.doc.Vertices = {};
    muscle(k.timing, k.pspan, k.stren);
    drawFigures();
    for (Point p : k.grey) EXPECT_EQ(stripAt(p.x, p.y), Hex(kGrey)) << p.x << "," << p.y;
    for (auto [from, to] : k.blank) EXPECT_TRUE(columnsWhite(from, to)) << from << ".." << to;
    for (int x : k.crossed) EXPECT_TRUE(columnHasColour(x, 11, 16, kGrey)) << x;
  }
}

TEST_F(StripTest, HoveredRedOverPickedBlueOverGrey) {
  const struct {
    bool hovered, current;
    QRgb colour;
  } cases[] = {
      {false, false, kGrey}, {false, true, kBlue}, {true, false, kRed}, {true, true, kRed}};
  muscle(50, 20, 10);
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.hovered << k.current);
    s.interaction.HoverLink = k.hovered ? 1 : 0;
    s.interaction.CurrentLink = k.current ? 1 : 0;
    s.interaction.DragState = k.current ? LinkPicked : Idle;
    drawFigures();
    EXPECT_EQ(stripAt(52, 9), Hex(k.colour));
    EXPECT_TRUE(columnHasColour(40, 13, 16, k.colour));  // on the left flank
  }
}

TEST_F(StripTest, FreeLinksLeaveNoFigure) {
  muscle(50, 20, 10).InUse = kFalse;
  drawFigures();
  EXPECT_TRUE(columnsWhite(0, 199));
}

TEST_F(StripTest, MarkerIsClippedAtTheStripEdges) {
  for (Point p : {Point{198, 37}, Point{-2, -2}, Point{50, 17}}) {
    SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
    r.clearStrip();
    r.stampStripMarker(p.x, p.y);
    EXPECT_TRUE(BlockShows(r.CycleBuffer, p.x, p.y, r.VDot));
    int black = 0, expected = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 200; ++x) black += r.CycleBuffer.pixel(x, y) != kWhite;
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 5; ++x) {
        const int px = p.x + x, py = p.y + y;
        if (px >= 0 && py >= 0 && px < 200 && py < 40) expected += r.VDot.pixel(x, y) != kWhite;
      }
    EXPECT_EQ(black, expected);
  }
}

TEST_F(StripTest, ApexFallsOnTheMarkerCentre) {
  // Marker top-left (t, 17 - s) as the upkeep stamps it; the apex (t + 2, 19 - s) lands on
  // the disc's centre, and the strip's lines are drawn over the marker.
  Link& l = muscle(60, 30, 7);
  s.interaction.CurrentLink = 1;
  s.interaction.DragState = LinkPicked;
  r.clearStrip();
  r.stampStripMarker(60, 10);
  draw();
  r.finishStrip(s.doc);
  EXPECT_EQ(stripAt(62, 12), Hex(kBlue));
  EXPECT_EQ(stripAt(62, 10), Hex(kBlack));  // the marker's top, above the figure
  EXPECT_EQ(l.timing, 60);
}

}  // namespace
}  // namespace velk
