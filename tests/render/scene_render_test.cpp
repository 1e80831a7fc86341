// Pixel tests of the scene pass of the renderer: the floor row, colours, handle marks,
// vertex sprites and their clipping, the rubber band, the view toggles and the spokes.
#include <QPainter>
#include <cmath>
#include <limits>

#include "render/sprites.h"
#include "render_fixture.h"
#include "support/scene_builder.h"

namespace velk {
namespace {

TEST_F(RenderTest, VertexAtHeightZeroSitsThreeRowsAboveTheBottom) {
  for (int height : {341, 1080, 500}) {
    SCOPED_TRACE(height);
    SetViewGeometry(s.view, 640, height);
    r.resizeBuffer(640, height);
    NextVertex(s.doc, {.X = 100, .Y = 0, .phase = 2});
    frame();
    ASSERT_EQ(r.Buffer.height(), height);
    // The dot of radius 2 is centred on row height - 3: rows height - 5 .. height - 1.
    EXPECT_EQ(at(100, height - 3), Hex(kRed));
    EXPECT_EQ(at(100, height - 5), Hex(kRed));
    EXPECT_EQ(at(100, height - 1), Hex(kRed));
    EXPECT_EQ(at(100, height - 6), Hex(kWhite));
    s.doc.Vertices = {};
  }
}

TEST_F(RenderTest, PhaseColoursOfVerticesAndLinks) {
  const struct {
    int phase;
    QRgb colour;
  } cases[] = {{0, kBlue},  {1, kBlack},  {2, kRed}, {3, qRgb(0, 255, 0)}, {4, qRgb(255, 0, 255)},
               {5, kBlack}, {255, kBlack}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.phase);
    const auto phase = static_cast<std::uint8_t>(k.phase);
    EXPECT_EQ(Hex(PhaseColor(phase)), Hex(k.colour));
    s.doc.Vertices = {};
    s.doc.Links = {};
    const int a = NextVertex(s.doc, {.X = 100, .Y = 100, .phase = phase});
    const int b = NextVertex(s.doc, {.X = 300, .Y = 100, .phase = phase});
    NextLink(s.doc, {.id1 = a, .id2 = b, .phase = phase});
    frame();
    EXPECT_EQ(at(100, Row(100)), Hex(k.colour));  // dot
    EXPECT_EQ(at(200, Row(100)), Hex(k.colour));  // link line
  }
}

// A horizontal link from (100, 101) to (202, 101): handle at view (151, 237). The right end
// is vertex 1, the left vertex 2, the order this scene has always had.
class HandleMarkTest : public RenderTest {
 protected:
  HandleMarkTest() {
    const int right = NextVertex(s.doc, {.X = 202, .Y = 101});
    const int left = NextVertex(s.doc, {.X = 100, .Y = 101});
    link = NextLink(s.doc, {.id1 = left, .id2 = right, .phase = 1});
  }
  // The ring's top-left: (151 - 4.5, 237 - 4.5) rounded halves to even = (146, 232),
  // one pixel left of and above the rounded centre minus 4.
  bool ringShown() const { return BlockShows(r.Buffer, 146, 232, r.VHoverVertex); }
  int link = 0;
};

TEST_F(HandleMarkTest, CrossRingAndTheirColours) {
  const struct {
    const char* name;
    bool handles, hovered, current;
    QRgb tip;  // the bottom end of the cross's vertical arm, 5 rows below the handle
    bool ring;
  } cases[] = {
      {"plain cross", true, false, false, kGrey, false},
      {"current link's cross", true, false, true, kBlue, false},
      {"ring replaces the cross", true, true, false, kWhite, true},
      {"ring replaces the current link's cross", true, true, true, kWhite, true},
      {"ring with handles off", false, true, false, kWhite, true},
      {"nothing with handles off", false, false, true, kWhite, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    view.handles = k.handles;
    s.interaction.HoverLink = static_cast<std::int16_t>(k.hovered ? link : 0);
    s.interaction.CurrentLink = static_cast<std::int16_t>(k.current ? link : 0);
    s.interaction.DragState = k.current ? LinkPicked : Idle;
    frame();
    EXPECT_EQ(at(151, 242), Hex(k.tip));
    if (!k.ring) {
      EXPECT_EQ(at(151, 232), Hex(k.tip));  // the top end
    }
    EXPECT_EQ(ringShown(), k.ring);
  }
}

TEST_F(HandleMarkTest, RingHidesEarlierLinksAndLaterLinksPassOverIt) {
  // A red vertical link through the handle point, in a slot before or after the hovered one.
  const int top = NextVertex(s.doc, {.X = 151, .Y = 150}),
            bottom = NextVertex(s.doc, {.X = 151, .Y = 50});
  for (bool later : {false, true}) {
    SCOPED_TRACE(later);
    s.doc.Links = {};
    int hovered;
    if (later) {
      hovered = NextLink(s.doc, {.id1 = 1, .id2 = 2, .phase = 1});
      NextLink(s.doc, {.id1 = top, .id2 = bottom, .phase = 2});
    } else {
      NextLink(s.doc, {.id1 = top, .id2 = bottom, .phase = 2});
      hovered = NextLink(s.doc, {.id1 = 1, .id2 = 2, .phase = 1});
    }
    s.interaction.HoverLink = static_cast<std::int16_t>(hovered);
    frame();
    EXPECT_EQ(at(151, 235), Hex(later ? kRed : kWhite));
    EXPECT_EQ(at(151, 220), Hex(kRed));  // outside the ring the line always shows
  }
}

TEST_F(RenderTest, VertexSpritesAndWhichWins) {
  enum Shows { Dot, Hover, Target };
  const struct {
    const char* name;
    bool hovered, current, selected;
    Shows shows;
  } cases[] = {
      {"plain", false, false, false, Dot},
      {"hovered", true, false, false, Hover},
      {"current", false, true, false, Target},
      {"selected", false, false, true, Target},
      {"hovered and current: the target only", true, true, false, Target},
      {"hovered and selected", true, false, true, Target},
      {"current and selected", false, true, true, Target},
  };
  const int v = NextVertex(s.doc, {.X = 300, .Y = 100, .phase = 2});
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    s.interaction.HoverVertex = static_cast<std::int16_t>(k.hovered ? v : 0);
    s.interaction.CurrentVertex = static_cast<std::int16_t>(k.current ? v : 0);
    s.interaction.Selected[v] = toFlag(k.selected);
    frame();
    EXPECT_EQ(BlockShows(r.Buffer, 296, Row(100) - 4, r.VHoverVertex), k.shows == Hover);
    EXPECT_EQ(BlockShows(r.Buffer, 296, Row(100) - 4, r.VSelVertex), k.shows == Target);
    // The sprites' white centre hides the dot; a plain vertex shows its phase colour.
    EXPECT_EQ(at(300, Row(100)), Hex(k.shows == Dot ? kRed : kWhite));
  }
}

int NonWhite(const QImage& img) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) != kWhite;
  return n;
}

int NonWhiteInside(const QImage& sprite, int x, int y, const QImage& img) {
  int n = 0;
  for (int sy = 0; sy < sprite.height(); ++sy)
    for (int sx = 0; sx < sprite.width(); ++sx) {
      const int px = x + sx, py = y + sy;
      if (px >= 0 && py >= 0 && px < img.width() && py < img.height())
        n += sprite.pixel(sx, sy) != kWhite;
    }
  return n;
}

TEST_F(RenderTest, SpritesAreRoundedToEvenAndClippedNotMoved) {
  const struct {
    const char* name;
    float x, y;
    int left, top;  // expected top-left of the 9 x 9 sprite
  } cases[] = {
      {"left edge", 1, 100, -3, 234},
      {"right edge", 638, 100, 634, 234},
      {"top edge", 300, 337, 296, -3},
      {"bottom edge", 300, -2, 296, 336},
      {"bottom-left corner", 0, -2.4f, -4, 336},
      {"x .5 to even below", 100.5f, 100, 96, 234},
      {"x .5 to even above", 101.5f, 100, 98, 234},
      {"row .5 to even", 300, 100.5f, 296, 234},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    s.doc.Vertices = {};
    const int v = NextVertex(s.doc, {.X = k.x, .Y = k.y});
    s.interaction.Selected[v] = kTrue;
    frame();
    EXPECT_TRUE(BlockShows(r.Buffer, k.left, k.top, r.VSelVertex));
    EXPECT_EQ(NonWhite(r.Buffer), NonWhiteInside(r.VSelVertex, k.left, k.top, r.Buffer));
  }
}

TEST_F(RenderTest, RubberBandOnlyWhileLinkingInConstructMode) {
  const struct {
    std::uint8_t mode, drag;
    bool drawn;
  } cases[] = {
      {ConstructMode, Linking, true},     {SimulateMode, Linking, false},
      {ConstructMode, Idle, false},       {ConstructMode, Dragging, false},
      {ConstructMode, LinkPicked, false},
  };
  s.interaction.CurrentVertex = static_cast<std::int16_t>(NextVertex(s.doc, {.X = 100, .Y = 100}));
  s.interaction.MouseX = 300;
  s.interaction.MouseY = static_cast<float>(Row(100));
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << int(k.mode) << " " << int(k.drag));
    s.doc.EditMode = k.mode;
    s.interaction.DragState = k.drag;
    frame();
    EXPECT_EQ(at(250, Row(100)), Hex(k.drawn ? kBlack : kWhite));
    EXPECT_EQ(at(300, Row(100)), Hex(k.drawn ? kBlack : kWhite));  // up to the mouse
  }
  // A current vertex whose slot was freed (Delete, New, a load) starts no band.
  s.doc.EditMode = ConstructMode;
  s.interaction.DragState = Linking;
  s.doc.Vertices[s.interaction.CurrentVertex].InUse = kFalse;
  frame();
  EXPECT_EQ(at(250, Row(100)), Hex(kWhite));
}

TEST_F(RenderTest, ViewTogglesDecideWhatIsDrawn) {
  // A red link from (100, 100) to (300, 100), a wheel of radius 20 on its right end.
  const int a = NextVertex(s.doc, {.X = 100, .Y = 100});
  const int b = NextVertex(s.doc, {.X = 300, .Y = 100, .Radius = 20});
  NextLink(s.doc, {.id1 = a, .id2 = b, .timing = 50, .pspan = 20, .stren = 10, .phase = 2});
  const int row = Row(100);
  for (int mask = 0; mask < 8; ++mask) {
    view.vertices = mask & 1;
    view.links = mask & 2;
    view.handles = mask & 4;
    SCOPED_TRACE(testing::Message() << "vertices " << view.vertices << " links " << view.links
                                    << " handles " << view.handles);
    frame();
    EXPECT_EQ(at(100, row - 2), Hex(view.vertices ? kBlack : kWhite));  // dot above the line
    EXPECT_EQ(at(150, row), Hex(view.links ? kRed : kWhite));
    EXPECT_EQ(at(200, row - 5), Hex(view.handles ? kGrey : kWhite));     // cross at the midpoint
    EXPECT_EQ(at(300, row - 20), Hex(view.vertices ? kBlack : kWhite));  // rim
    EXPECT_EQ(at(300, row + 15), Hex(view.vertices ? kSpoke : kWhite));  // spoke at heading 0
    EXPECT_EQ(stripAt(52, 9), Hex(kGrey));                               // strip figure stays
  }
}

TEST_F(RenderTest, SpokesTurnFromStraightDownTowardsTheRight) {
  // Three spokes 120 degrees apart; one points along the heading.
  const struct {
    float heading;
    int onX, onY;  // a spoke passes 15 pixels from the centre in this direction
  } cases[] = {{0, 0, 15}, {90, 15, 0}, {180, 0, -15}, {270, -15, 0}};
  const int v = NextVertex(s.doc, {.X = 300, .Y = 100, .Radius = 20});
  const int cy = Row(100);
  for (const auto& k : cases) {
    SCOPED_TRACE(k.heading);
    s.doc.Vertices[v].heading = k.heading;
    frame();
    EXPECT_EQ(at(300 + k.onX, cy + k.onY), Hex(kSpoke));
    EXPECT_EQ(at(300 - k.onX, cy - k.onY), Hex(kWhite));  // none straight opposite
  }
}

TEST_F(RenderTest, SpokeRoutineSpreadsAnyNumberEvenly) {
  const int v = NextVertex(s.doc, {.X = 50, .Y = 50});
  s.doc.Vertices[v].Radius = 20;  // the radius alone, no wheel flag
  QImage img(100, 100, QImage::Format_RGB32);
  img.fill(kWhite);
  {
    QPainter p(&img);
    // floorRow 100: the centre is at view row 50.
    Display_MakeCircleSpokes(p, s.doc, v, 0, 4, ScreenTransform(Camera{}, 103));
  }
  for (auto [dx, dy] : {std::pair{0, 15}, {15, 0}, {0, -15}, {-15, 0}})
    EXPECT_EQ(Hex(img.pixel(50 + dx, 50 + dy)), Hex(kSpoke)) << dx << " " << dy;
  EXPECT_EQ(Hex(img.pixel(60, 60)), Hex(kWhite));
}

TEST_F(RenderTest, EmptySceneIsWhiteAndTheStripShowsOnlyItsMarks) {
  // At CyclePos 100 the grey quarter line, drawn after the cursor, covers it.
  for (int pos : {120, 0, 100}) {
    SCOPED_TRACE(pos);
    s.doc.CyclePos = static_cast<std::int16_t>(pos);
    frame();
    EXPECT_EQ(NonWhite(r.Buffer), 0);
    int wrong = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 200; ++x) {
        QRgb want = kWhite;
        if (y == 19 || x == pos) want = kBlack;
        if (x == 100 || x == 50 || x == 150) want = kGrey;
        wrong += r.CycleBuffer.pixel(x, y) != want;
      }
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(RenderTest, HandlesRecomputedForEverySlotWithinTheTables) {
  s.doc.Vertices[0].X = 0;  // the never-live slot that out-of-range ids read
  s.doc.Vertices[0].Y = 0;
  const int a = NextVertex(s.doc, {.X = 100, .Y = 50}), b = NextVertex(s.doc, {.X = 200, .Y = 150});
  const struct {
    int slot;
    bool live;
    int id1, id2;
    float hx, hy;
  } cases[] = {
      {1, true, a, b, 150, 100},       {2, false, a, 999, 50, 25},  {3, false, -7, a, 50, 25},
      {4, false, 32767, -32768, 0, 0}, {5, false, b, 201, 100, 75}, {6, true, a, 250, 50, 25},
      {7, false, b, a, 150, 100},
  };
  // Link records lie beside the vertex table: a read past its end would find these.
  for (auto& h : s.handles) h.X = h.Y = std::numeric_limits<float>::quiet_NaN();
  for (auto& l : s.doc.Links) {
    l.Leng = 777;
    l.Tens = 555;
  }
  for (const auto& k : cases) {
    Link& l = s.doc.Links[k.slot];
    l.InUse = toFlag(k.live);
    l.id1 = static_cast<std::int16_t>(k.id1);
    l.id2 = static_cast<std::int16_t>(k.id2);
  }
  view.handles = true;
  frame();
  for (const auto& k : cases) {
    SCOPED_TRACE(k.slot);
    EXPECT_EQ(s.handles[k.slot].X, k.hx);
    EXPECT_EQ(s.handles[k.slot].Y, k.hy);
  }
  for (int i = 8; i <= MaxLinks; ++i) {  // ids 0 and 0: slot 0 at both ends
    EXPECT_EQ(s.handles[i].X, 0) << i;
    EXPECT_EQ(s.handles[i].Y, 0) << i;
  }
  EXPECT_TRUE(std::isnan(s.handles[0].X));  // slot 0 is never touched
}

TEST_F(RenderTest, PassesReadTheSceneAfreshAfterEachYield) {
  const int a = NextVertex(s.doc, {.X = 100, .Y = 100}),
            b = NextVertex(s.doc, {.X = 200, .Y = 100});
  NextLink(s.doc, {.id1 = a, .id2 = b, .phase = 1});
  c.onYield = [&] {
    if (c.yields == 1) s.doc.Vertices[a].X = 400;  // between the link pass and the vertices
    if (c.yields == 2) {                           // between the vertices and the rubber band
      s.interaction.CurrentVertex = static_cast<std::int16_t>(b);
      s.interaction.DragState = Linking;
      s.interaction.MouseX = 200;
      s.interaction.MouseY = 20;
    }
  };
  frame();
  EXPECT_EQ(c.yields, 2);
  EXPECT_EQ(at(150, Row(100)), Hex(kBlack));  // the link where the vertex was
  EXPECT_EQ(at(400, Row(100)), Hex(kBlack));  // the dot where it went
  EXPECT_EQ(at(100, Row(100) - 2), Hex(kWhite));
  EXPECT_EQ(at(200, 100), Hex(kBlack));  // the rubber band, straight up to the mouse
}

TEST_F(RenderTest, BufferResizedDuringAYieldIsDrawnOn) {
  NextVertex(s.doc, {.X = 700, .Y = 100});
  c.onYield = [&] {
    if (c.yields == 1) r.resizeBuffer(800, 600);
  };
  frame();
  ASSERT_EQ(r.Buffer.size(), QSize(800, 600));
  // FloorRow stays that of the frame's start (338).
  EXPECT_EQ(at(700, Row(100)), Hex(kBlack));
}

TEST_F(RenderTest, WildCoordinatesDrawWithoutHarm) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const int wild[] = {
      NextVertex(s.doc, {.X = nan, .Y = 1e30f, .Radius = 32767, .heading = nan}),
      NextVertex(s.doc, {.X = -inf, .Y = inf, .Radius = 32767, .heading = nan}),
      NextVertex(s.doc, {.X = 3e38f, .Y = -3e38f, .Radius = 32767, .heading = nan})};
  const int calm = NextVertex(s.doc, {.X = 300, .Y = 100, .phase = 2});
  for (int w : wild) {
    s.interaction.Selected[w] = kTrue;
    NextLink(s.doc,
             {.id1 = calm, .id2 = w, .timing = 32767, .pspan = -32768, .stren = nan, .phase = 1});
  }
  view.handles = true;
  s.interaction.HoverLink = 1;
  frame();
  EXPECT_EQ(at(300, Row(100)), Hex(kRed));
}

TEST_F(RenderTest, NoBufferStillRecomputesHandlesAndStrip) {
  r.resizeBuffer(0, 0);
  const int a = NextVertex(s.doc, {.X = 100, .Y = 100}),
            b = NextVertex(s.doc, {.X = 200, .Y = 100});
  const int k = NextLink(s.doc, {.id1 = a, .id2 = b, .timing = 50, .stren = 10, .phase = 1});
  frame();
  EXPECT_TRUE(r.Buffer.isNull());
  EXPECT_EQ(s.handles[k].X, 150);
  EXPECT_EQ(stripAt(52, 9), Hex(kGrey));
  EXPECT_EQ(c.yields, 2);
}

}  // namespace
}  // namespace velk
