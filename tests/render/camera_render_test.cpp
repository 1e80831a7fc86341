// Pixel tests of the scene drawn through the camera: whole offsets translate the picture,
// a zoom moves points apart without scaling lines, dots or sprites (wheels grow), far-off
// cameras and points draw without harm, the ground marks lie where their rule puts them,
// and the window's overlay (grid and selection box) follows the camera too.
#include <QImage>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "render/block_drawing.h"
#include "render/edit_overlay.h"
#include "render/ground_marks.h"
#include "render/line_raster.h"
#include "render/pixel.h"
#include "render_fixture.h"
#include "support/marked_full_scene.h"
#include "support/scene_builder.h"

namespace velk {
namespace {

// The pixels a one-pixel line between two points sets, by the renderer's own rasteriser
// (tested against the painter on its own).
std::vector<std::pair<int, int>> LinePixels(QPoint from, QPoint to, int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(kWhite);
  DrawLine(ViewOf(img), from.x(), from.y(), to.x(), to.y(), kBlack);
  std::vector<std::pair<int, int>> out;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (img.pixel(x, y) == kBlack) out.emplace_back(x, y);
  return out;
}

// Where a world point is drawn: the transform's values rounded halves to even.
QPoint Shown(const Camera& camera, int height, float x, float y) {
  const ScreenTransform screen(camera, height);
  return {toPixel(screen.screenX(x)), toPixel(screen.screenRow(y))};
}

TEST_F(RenderTest, WholeEvenOffsetsAtZoomOneTranslateThePicture) {
  // The full scene with its sprites, rings, crosses and wheels, well inside the view. An
  // even shift keeps every rounding of a half (halves go to even), so every pixel moves
  // with the camera, but for the floor line, drawn off home.
  s = MarkedFullScene(640, 341);
  view.handles = true;
  draw();
  const QImage home = r.Buffer.copy();
  for (auto [ox, oy] : {std::pair{24, 0}, {-24, -20}, {0, 2}, {10, -8}}) {
    SCOPED_TRACE(::testing::Message() << ox << "," << oy);
    s.view.camera = {.offsetX = double(ox), .offsetY = double(oy), .zoom = 1};
    draw();
    const int floorRow = 338 + oy;
    int compared = 0;
    for (int y = 0; y < 341; ++y) {
      if (y == floorRow) continue;
      for (int x = 0; x < 640; ++x) {
        const int hx = x + ox, hy = y - oy;  // the pixel of the home picture shown here
        if (hx < 0 || hy < 0 || hx >= 640 || hy >= 341) continue;
        ASSERT_EQ(Hex(r.Buffer.pixel(x, y)), Hex(home.pixel(hx, hy))) << x << "," << y;
        ++compared;
      }
    }
    EXPECT_GT(compared, 150000);
    for (int x = 0; x < 640; x += 97)
      if (floorRow < 341 && r.Buffer.pixel(x, floorRow) == kWhite)
        ADD_FAILURE() << "no floor line at " << x;
  }
}

// A known scene at zoom 2, the picture moved 50 pixels left and 20 down: every element
// where the transform puts it, in its own pixel size.
class ZoomedSceneTest : public RenderTest {
 protected:
  ZoomedSceneTest() {
    s.view.camera = camera;
    a = NextVertex(s.doc, {.X = 100, .Y = 100, .phase = 0});   // view (150, 158)
    b = NextVertex(s.doc, {.X = 150, .Y = 100, .phase = 0});   // view (250, 158)
    cv = NextVertex(s.doc, {.X = 100, .Y = 140, .phase = 0});  // view (150, 78)
    // A wheel of radius 20 at view (350, 238): a rim and spokes of 40 pixels.
    wheel = NextVertex(s.doc, {.X = 200, .Y = 60, .Radius = 20, .phase = 1});
    NextLink(s.doc, {.id1 = a, .id2 = b, .phase = 2});   // red, handle at view (200, 158)
    NextLink(s.doc, {.id1 = a, .id2 = cv, .phase = 3});  // green
  }
  // The line's pixels away from its ends show the colour.
  void expectLine(QPoint from, QPoint to, QRgb colour) {
    int checked = 0;
    for (auto [x, y] : LinePixels(from, to, 640, 341)) {
      // The dots and 9 x 9 sprites at the ends lie over the line there.
      const auto near = [&](QPoint p) {
        return std::abs(x - p.x()) <= 4 && std::abs(y - p.y()) <= 4;
      };
      if (near(from) || near(to)) continue;
      EXPECT_EQ(at(x, y), Hex(colour)) << x << "," << y;
      ++checked;
    }
    EXPECT_GT(checked, 20);
  }
  const Camera camera{.offsetX = 50, .offsetY = 20, .zoom = 2};
  int a = 0, b = 0, cv = 0, wheel = 0;
};

TEST_F(ZoomedSceneTest, PointsMoveApartAndKeepTheirPixelSize) {
  s.interaction.HoverVertex = static_cast<std::int16_t>(cv);
  frame();
  EXPECT_EQ(Shown(camera, 341, 100, 100), QPoint(150, 158));
  EXPECT_EQ(Shown(camera, 341, 150, 100), QPoint(250, 158));
  expectLine({150, 158}, {250, 158}, kRed);
  expectLine({150, 158}, {150, 78}, qRgb(0, 255, 0));
  // The dots are 5 pixels across at any zoom: blue inside, white at the corners and beyond.
  for (QPoint p : {QPoint(150, 158), QPoint(250, 158)}) {
    EXPECT_EQ(at(p.x(), p.y() - 2), Hex(kBlue));
    EXPECT_EQ(at(p.x() + 2, p.y() + 1), Hex(kBlue));
    EXPECT_EQ(at(p.x() - 2, p.y() - 2), Hex(kWhite));
    EXPECT_EQ(at(p.x() + 1, p.y() - 3), Hex(kWhite));
  }
  // The hovered vertex's 9 x 9 ring around its view point.
  EXPECT_TRUE(BlockShows(r.Buffer, 146, 74, r.VHoverVertex));
  // The wheel: spokes of 20 * 2 pixels, the first straight down; the rim at radius 40.
  expectLine({350, 238}, {350, 278}, kSpoke);
  EXPECT_EQ(at(350, 285), Hex(kWhite));
  const auto rimOnRow = [&](int from, int to) {
    for (int x = from; x <= to; ++x)
      if (r.Buffer.pixel(x, 238) == kBlack) return true;
    return false;
  };
  EXPECT_TRUE(rimOnRow(388, 391));
  EXPECT_FALSE(rimOnRow(354, 386));  // beyond the dot, inside the rim
  // The floor of world height 0 lies on row 338 + 20 = 358, below the view: no line.
  for (int x = 0; x < 640; ++x) ASSERT_EQ(at(x, 340), Hex(kWhite)) << x;
  // The handle cross of link 1: two 10-pixel arms about view (200, 158).
  view.handles = true;
  frame();
  EXPECT_EQ(at(200, 153), Hex(kGrey));
  EXPECT_EQ(at(200, 163), Hex(kGrey));
  EXPECT_EQ(at(195, 158), Hex(kGrey));
  EXPECT_EQ(at(205, 158), Hex(kGrey));
  EXPECT_EQ(at(200, 165), Hex(kWhite));
}

TEST_F(ZoomedSceneTest, RubberBandFromTheShownVertexToTheMouse) {
  s.interaction.DragState = Linking;
  s.interaction.CurrentVertex = static_cast<std::int16_t>(b);
  s.interaction.MouseX = 500;  // the mouse is in view coordinates already
  s.interaction.MouseY = 300;
  frame();
  expectLine({250, 158}, {500, 300}, kBlack);
}

TEST_F(ZoomedSceneTest, HoverRingOnAHandleAtItsShownPlace) {
  // The handle of link 1 at world (125, 100), view (200, 158): the ring's top-left at
  // (200 - 4.5, 158 - 4.5) rounded halves to even = (196, 154).
  s.interaction.HoverLink = 1;
  frame();
  EXPECT_TRUE(BlockShows(r.Buffer, 196, 154, r.VHoverVertex));
}

TEST_F(RenderTest, HalfPixelOffsetsRoundToEven) {
  // At offset 0.5 the points X = 100 and 101 fall on 99.5 and 100.5: both on column 100.
  s.view.camera = {.offsetX = 0.5, .offsetY = 0, .zoom = 1};
  for (float x : {100.0f, 101.0f}) {
    SCOPED_TRACE(x);
    s.doc.Vertices = {};
    NextVertex(s.doc, {.X = x, .Y = 100, .phase = 2});
    frame();
    EXPECT_EQ(at(98, Row(100)), Hex(kRed));
    EXPECT_EQ(at(102, Row(100)), Hex(kRed));
    EXPECT_EQ(at(97, Row(100)), Hex(kWhite));
    EXPECT_EQ(at(103, Row(100)), Hex(kWhite));
  }
}

TEST_F(RenderTest, FarOffCamerasAndPointsDrawWithoutHarm) {
  // The camera at the ends of its range (and beyond: clamped), with points near and far:
  // every frame ends, and a frame at home afterwards is the home picture.
  const int a = NextVertex(s.doc, {.X = 100, .Y = 100, .Radius = 30000});
  const int b = NextVertex(s.doc, {.X = 3e9f, .Y = -3e9f, .Radius = 32767});
  const int c2 = NextVertex(s.doc, {.X = 1e7f, .Y = 1e7f, .Radius = 10});
  NextLink(s.doc, {.id1 = a, .id2 = b, .phase = 1});
  NextLink(s.doc, {.id1 = b, .id2 = c2, .phase = 2});
  NextLink(s.doc, {.id1 = c2, .id2 = a, .phase = 3});
  s.doc.SideWalls = false;
  view.handles = true;
  const double nan = std::nan("");
  for (Camera camera :
       {Camera{4e7, -4e7, 4}, Camera{-4e7, 4e7, 4}, Camera{2.5e6, 2.5e6, 0.25},
        Camera{1e300, -1e300, 1e300}, Camera{nan, nan, nan}, Camera{4e7 - 300, 4e7 - 200, 4}}) {
    s.view.camera = camera;
    frame();
  }
  s.view.camera = {};
  s.doc.SideWalls = true;
  frame();
  Renderer fresh;
  fresh.resizeBuffer(640, 341);
  DrawLikeWindow(fresh, s, view, c);
  EXPECT_EQ(r.Buffer, fresh.Buffer);
}

// The ground marks by their rule, drawn independently: the floor line on row F, ticks of
// world X = 100 k on rows F - 4 .. F, labels of every fifth from (c + 3, F - 12).
QImage ExpectedMarks(int w, int h, const Camera& camera, bool walls) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(kWhite);
  if (walls && camera.atHome()) return img;
  const int f = toPixel(h - 3 + camera.offsetY);
  const auto set = [&](int x, int y) {
    if (x >= 0 && y >= 0 && x < w && y < h) img.setPixel(x, y, kGrey);
  };
  for (int x = 0; x < w; ++x) set(x, f);
  if (walls) return img;
  for (int k = -2000; k <= 2000; ++k) {
    const int c = toPixel(100.0 * k * camera.zoom - camera.offsetX);
    for (int y = f - 4; y <= f; ++y) set(c, y);
    if (k % 5 != 0) continue;
    const std::string text = std::to_string(100 * k);
    for (std::size_t i = 0; i < text.size(); ++i) {
      const auto glyph = LabelGlyph(text[i]);
      for (int row = 0; row < 7; ++row)
        for (int x = 0; x < 5; ++x)
          if (glyph[row] & (0x10 >> x)) set(c + 3 + 6 * static_cast<int>(i) + x, f - 12 + row);
    }
  }
  return img;
}

TEST_F(RenderTest, GroundMarksWhereTheirRulePutsThem) {
  const struct {
    const char* name;
    bool walls;
    Camera camera;
  } cases[] = {
      {"no walls at home: ticks 0..600, labels 0 and 500", false, {}},
      {"no walls, zoom 0.25: negative labels", false, {-300, 0, 0.25}},
      {"no walls, a label cut at the left edge", false, {5, 0, 1}},
      {"no walls, zoom 4, far right", false, {200000, 0, 4}},
      {"no walls, fractional offsets round to even", false, {0.5, 1.5, 1}},
      {"no walls, floor below the view, ticks still in it", false, {0, 3, 1}},
      {"no walls, floor raised into the view", false, {-37, -120, 0.5}},
      {"no walls, everything below the view: nothing", false, {0, 20, 1}},
      {"walls, zoomed: the floor line alone", true, {0, 0, 2}},
      {"walls, moved sideways: the floor line alone", true, {75, 0, 1}},
      {"walls, floor row rounded to even", true, {0, 0.5, 1}},
      {"walls, floor below the view: nothing", true, {0, 3, 1}},
      {"walls at home: nothing", true, {}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    s.doc.SideWalls = k.walls;
    s.view.camera = k.camera;
    frame();
    const QImage expected = ExpectedMarks(640, 341, k.camera, k.walls);
    int marks = 0;
    for (int y = 0; y < 341; ++y)
      for (int x = 0; x < 640; ++x) {
        ASSERT_EQ(at(x, y), Hex(expected.pixel(x, y))) << x << "," << y;
        marks += expected.pixel(x, y) == kGrey;
      }
    const bool nothing = std::string(k.name).find("nothing") != std::string::npos;
    EXPECT_EQ(marks > 0, !nothing) << marks;
  }
}

TEST_F(RenderTest, GroundMarksAtHomeByHand) {
  // Without walls at home: the floor line on row 338, the tick of X = 100 on column 100,
  // rows 334..338, the label "500" from (503, 326): the top row of its "5" is full.
  s.doc.SideWalls = false;
  frame();
  for (int x : {0, 99, 101, 639}) EXPECT_EQ(at(x, 338), Hex(kGrey)) << x;
  for (int y = 334; y <= 338; ++y) EXPECT_EQ(at(100, y), Hex(kGrey)) << y;
  EXPECT_EQ(at(100, 333), Hex(kWhite));
  EXPECT_EQ(at(100, 339), Hex(kWhite));
  for (int x = 503; x <= 507; ++x) EXPECT_EQ(at(x, 326), Hex(kGrey)) << x;
  EXPECT_EQ(at(508, 326), Hex(kWhite));
  EXPECT_EQ(at(502, 326), Hex(kWhite));
  // Vertices are drawn over the marks: a dot on the floor hides the line under it.
  NextVertex(s.doc, {.X = 250, .Y = 0, .phase = 2});
  frame();
  EXPECT_EQ(at(250, 338), Hex(kRed));
  EXPECT_EQ(at(253, 338), Hex(kGrey));
}

TEST(GroundMarks, TheLabelFontHasADistinctGlyphForEachCharacter) {
  std::set<std::array<std::uint8_t, kGlyphHeight>> seen;
  for (char ch : std::string("0123456789-")) {
    const auto glyph = LabelGlyph(ch);
    int set = 0;
    for (std::uint8_t row : glyph) {
      EXPECT_EQ(row & ~0x1F, 0) << ch;  // 5 columns
      set += row != 0;
    }
    EXPECT_GT(set, 0) << ch;
    EXPECT_TRUE(seen.insert(glyph).second) << ch;
  }
  EXPECT_EQ(LabelGlyph('x'), (std::array<std::uint8_t, kGlyphHeight>{}));
  // The one of "100": a stem in the middle column with a foot.
  EXPECT_EQ(LabelGlyph('1')[0], 0x04);
  EXPECT_EQ(LabelGlyph('1')[6], 0x0E);
}

TEST_F(RenderTest, GroundMarksAreClearedWithTheFrame) {
  s.doc.SideWalls = false;
  s.view.camera = {.offsetX = -130, .offsetY = 0, .zoom = 0.5};
  frame();
  EXPECT_EQ(r.changedArea(), r.Buffer.rect());
  s.doc.SideWalls = true;
  s.view.camera = {};
  frame();
  // Only the marks' band changed, and the view is white again.
  EXPECT_TRUE(r.changedArea().contains(QRect(0, 326, 640, 13)));
  for (int y = 0; y < 341; ++y)
    for (int x = 0; x < 640; ++x) ASSERT_EQ(at(x, y), Hex(kWhite)) << x << "," << y;
}

// Blocks: filled dark grey with a black outline, where the transform puts their corners,
// under the links and vertices, and gone with the next frame's clearing once removed.
TEST_F(RenderTest, BlocksFilledAndOutlinedThroughTheCamera) {
  const struct {
    const char* name;
    Camera camera;
  } cases[] = {{"at home", {}},
               {"zoom 2, moved", {-40, 10, 2}},
               {"zoom 0.5, half offsets", {0.5, -2.5, 0.5}}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    s = Scene{};
    SetViewGeometry(s.view, 640, 341);
    s.doc.Blocks.assign(
        {{.X = 100, .Y = 0, .W = 50.5f, .H = 20}, {.X = 140, .Y = 10, .W = 30, .H = 30}});
    s.view.camera = k.camera;
    frame();
    const ScreenTransform screen(k.camera, 341);
    // The second block over the first; the first's outline where the second does not lie.
    const int c0 = toPixel(screen.screenX(100)), c1 = toPixel(screen.screenX(150.5));
    const int r0 = toPixel(screen.screenRow(20)), r1 = toPixel(screen.screenRow(0));
    const int d0 = toPixel(screen.screenX(140)), d1 = toPixel(screen.screenX(170));
    const int q0 = toPixel(screen.screenRow(40)), q1 = toPixel(screen.screenRow(10));
    auto inSecond = [&](int x, int y) { return x >= d0 && x <= d1 && y >= q0 && y <= q1; };
    int compared = 0;
    for (int y = 0; y < 341; ++y)
      for (int x = 0; x < 640; ++x) {
        QRgb want = kWhite;
        if (x >= c0 && x <= c1 && y >= r0 && y <= r1)
          want = (x == c0 || x == c1 || y == r0 || y == r1) ? kBlockOutline : kBlockFill;
        if (inSecond(x, y))
          want = (x == d0 || x == d1 || y == q0 || y == q1) ? kBlockOutline : kBlockFill;
        // The floor line off home, where no block covers it.
        if (!(k.camera == Camera{}) && y == toPixel(screen.screenRow(0)) && want == kWhite)
          want = kGrey;
        ASSERT_EQ(at(x, y), Hex(want)) << x << "," << y;
        compared += want != kWhite;
      }
    EXPECT_GT(compared, 400);
  }
  // A vertex on a block is drawn over it.
  s = Scene{};
  SetViewGeometry(s.view, 640, 341);
  s.doc.Blocks.assign({{.X = 100, .Y = 0, .W = 50, .H = 20}});
  NextVertex(s.doc, {.X = 125, .Y = 10, .phase = 2});
  frame();
  EXPECT_EQ(at(125, 328), Hex(kRed));
  EXPECT_EQ(at(135, 328), Hex(kBlockFill));
  s.doc.Blocks.clear();
  frame();
  EXPECT_EQ(at(135, 328), Hex(kWhite));
}

TEST(EditOverlay, GridAndBoxThroughTheCamera) {
  const Camera camera{.offsetX = 5, .offsetY = 0, .zoom = 2};
  QImage img(640, 341, QImage::Format_RGB32);
  img.fill(kWhite);
  OverlayMarks grid;
  grid.grid = 10;
  grid.camera = camera;
  DrawEditOverlay(img, kWhite, grid);
  // The 10-pixel world grid 20 view pixels apart: columns 20 k - 5, rows 338 - 20 k.
  for (int x : {15, 35, 635}) EXPECT_EQ(Hex(img.pixel(x, 100)), Hex(kGridColour)) << x;
  for (int x : {0, 5, 10, 25}) EXPECT_EQ(Hex(img.pixel(x, 100)), Hex(kWhite)) << x;
  for (int y : {338, 318, 18}) EXPECT_EQ(Hex(img.pixel(1, y)), Hex(kGridColour)) << y;
  for (int y : {328, 308, 340}) EXPECT_EQ(Hex(img.pixel(1, y)), Hex(kWhite)) << y;

  // A box from world (100, 50) to (150, 80) at zoom 2, the picture 50 left and 20 down:
  // columns 150 .. 250, rows 198 (top) .. 258 (bottom), dashes of 4 from the top-left.
  img.fill(kWhite);
  OverlayMarks box;
  box.box = true;
  box.x0 = 150, box.y0 = 50, box.x1 = 100, box.y1 = 80;
  box.camera = {.offsetX = 50, .offsetY = 20, .zoom = 2};
  DrawEditOverlay(img, kWhite, box);
  int black = 0;
  for (int x = 150; x < 250; ++x) black += img.pixel(x, 198) == kBlack;
  EXPECT_EQ(black, 52);
  EXPECT_EQ(Hex(img.pixel(150, 198)), Hex(kBlack));
  EXPECT_EQ(Hex(img.pixel(154, 198)), Hex(kWhite));
  EXPECT_EQ(Hex(img.pixel(158, 198)), Hex(kBlack));
  bool rightSide = false, bottomSide = false;
  for (int y = 199; y < 258; ++y) rightSide |= img.pixel(250, y) == kBlack;
  for (int x = 151; x <= 250; ++x) bottomSide |= img.pixel(x, 258) == kBlack;
  EXPECT_TRUE(rightSide && bottomSide);
  for (int x = 0; x < 640; ++x) {
    EXPECT_EQ(Hex(img.pixel(x, 197)), Hex(kWhite)) << x;
    EXPECT_EQ(Hex(img.pixel(x, 259)), Hex(kWhite)) << x;
  }
  for (int y = 0; y < 341; ++y) EXPECT_EQ(Hex(img.pixel(149, y)), Hex(kWhite)) << y;
}

}  // namespace
}  // namespace velk
