// The camera of the scene view: the transform between world and screen (exactly the
// mapping without a camera at home), its clamp, and the moves: following the bot, zoom
// about a point, stepped zoom, panning and home.
#include "core/camera.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "core/camera_moves.h"
#include "core/model.h"
#include "core/physics.h"
#include "support/scene_builder.h"

namespace velk {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Bits of a float, so that -0 and 0 differ.
std::uint32_t Bits(float v) { return std::bit_cast<std::uint32_t>(v); }
std::uint64_t Bits(double v) { return std::bit_cast<std::uint64_t>(v); }

TEST(ScreenTransform, AtHomeIsTheMappingWithoutACamera) {
  // Event positions and model values of every kind: whole, fractional, negative, -0,
  // beyond the view, large.
  const float values[] = {0.0f,   -0.0f, 1.0f, 100.5f, 337.25f,
                          -3.75f, 0.1f,  1e6f, -1e7f,  16777217.0f};
  for (float height : {341.0f, 1080.0f, 3.0f, 0.0f}) {
    const ScreenTransform home(Camera{}, height);
    for (float v : values) {
      SCOPED_TRACE(::testing::Message() << "height " << height << " value " << v);
      EXPECT_EQ(Bits(home.worldX(v)), Bits(v));
      EXPECT_EQ(Bits(home.worldY(v)), Bits(height - v - 3.0f));
      EXPECT_EQ(Bits(home.screenX(v)), Bits(static_cast<double>(v)));
      EXPECT_EQ(Bits(home.screenRow(v)), Bits(static_cast<double>(height - 3) - v));
    }
    EXPECT_EQ(home.worldLength(6.0f), 6.0f);
  }
}

TEST(ScreenTransform, ZoomAndOffsetsBothWays) {
  // zoom 2, the picture 100 pixels left and 40 down: world (200, 89) on column 300, row
  // 338 - (178 - 40) = 200 of a 341-row view.
  const ScreenTransform screen(Camera{.offsetX = 100, .offsetY = 40, .zoom = 2}, 341);
  EXPECT_EQ(screen.floorRow(), 338.0);
  EXPECT_EQ(screen.screenX(200), 300.0);
  EXPECT_EQ(screen.screenHeight(89), 138.0);
  EXPECT_EQ(screen.screenRow(89), 200.0);
  EXPECT_EQ(screen.worldX(300), 200.0f);
  EXPECT_EQ(screen.worldY(200), 89.0f);
  EXPECT_EQ(screen.worldX(301), 200.5f);
  EXPECT_EQ(screen.worldLength(6), 3.0f);
  // A zoom of a third: the world points are rounded once to 32 bits.
  const ScreenTransform third(Camera{.offsetX = -7, .offsetY = 0, .zoom = 1.0 / 3.0}, 341);
  EXPECT_EQ(third.worldX(10), static_cast<float>((10.0 - 7.0) / (1.0 / 3.0)));
  EXPECT_EQ(third.worldY(38), static_cast<float>(300.0 / (1.0 / 3.0)));
  // Every whole world point comes back from its screen point.
  for (int x = -50; x <= 50; x += 7)
    for (int y = -20; y <= 300; y += 13) {
      const double sx = screen.screenX(x), sy = screen.screenRow(y);
      EXPECT_EQ(screen.worldX(static_cast<float>(sx)), x);
      EXPECT_EQ(screen.worldY(static_cast<float>(sy)), y);
    }
}

TEST(ClampCamera, EveryCameraWithinItsRange) {
  const struct {
    const char* name;
    Camera in, out;
  } cases[] = {
      {"home", {0, 0, 1}, {0, 0, 1}},
      {"in range", {-12.5, 30, 2.5}, {-12.5, 30, 2.5}},
      {"zoom below", {0, 0, 0.1}, {0, 0, 0.25}},
      {"zoom zero", {0, 0, 0}, {0, 0, 0.25}},
      {"zoom negative", {0, 0, -3}, {0, 0, 0.25}},
      {"zoom above", {0, 0, 10}, {0, 0, 4}},
      {"zoom NaN", {5, 6, kNaN}, {5, 6, 1}},
      {"zoom infinite", {5, 6, kInf}, {5, 6, 1}},
      {"offsets NaN", {kNaN, kNaN, 2}, {0, 0, 2}},
      {"offsets infinite", {kInf, -kInf, 1}, {0, 0, 1}},
      {"offsets beyond at zoom 4", {5e7, -5e7, 4}, {4e7, -4e7, 4}},
      {"offsets beyond at zoom 0.25", {5e7, -5e7, 0.25}, {2.5e6, -2.5e6, 0.25}},
      // floor(10^7 * 0.3) keeps a whole limit.
      {"a whole limit", {1e9, 0, 0.3}, {std::floor(1e7 * 0.3), 0, 0.3}},
      {"at the limit", {1e7, -1e7, 1}, {1e7, -1e7, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Camera got = ClampCamera(c.in);
    EXPECT_EQ(got.offsetX, c.out.offsetX);
    EXPECT_EQ(got.offsetY, c.out.offsetY);
    EXPECT_EQ(got.zoom, c.out.zoom);
    // The view's floor-left corner within 10^7 world pixels; the transform's values finite.
    EXPECT_LE(std::abs(got.offsetX / got.zoom), kCameraReach);
    EXPECT_LE(std::abs(got.offsetY / got.zoom), kCameraReach);
    const ScreenTransform screen(c.in, 341);
    EXPECT_EQ(screen.camera(), got);
    EXPECT_TRUE(std::isfinite(screen.worldX(640)) && std::isfinite(screen.worldY(0)));
    EXPECT_TRUE(std::isfinite(screen.screenX(1e30f)) && std::isfinite(screen.screenRow(-1e30f)));
  }
  EXPECT_TRUE(Camera{}.atHome());
  EXPECT_TRUE((Camera{.offsetX = -0.0, .offsetY = 0, .zoom = 1}).atHome());
  EXPECT_FALSE((Camera{.offsetX = 0, .offsetY = 0, .zoom = 2}).atHome());
  EXPECT_FALSE((Camera{.offsetX = 0, .offsetY = 1, .zoom = 1}).atHome());
}

// A 640 x 341 view (RightWall 637) with the camera given.
View ViewWith(Camera camera, int width = 640) {
  View view;
  SetViewGeometry(view, width, 341);
  view.camera = camera;
  return view;
}

// Live vertices at the given X values (heights 10).
Document VerticesAt(std::initializer_list<float> xs) {
  Document doc;
  for (float x : xs) NextVertex(doc, {.X = x, .Y = 10});
  return doc;
}

TEST(FollowBot, KeepsTheMeanXAtTheCentre) {
  const struct {
    const char* name;
    bool walls;
    Camera before;
    std::initializer_list<float> xs;
    double rightWall;  // 0: the view's own (width - 3)
    Camera after;
  } cases[] = {
      // Walls off: the offset puts the mean on column 320, in whole pixels.
      {"no walls, far right", false, {}, {900, 1100}, 0, {680, 0, 1}},
      {"no walls, far left", false, {}, {-500}, 0, {-820, 0, 1}},
      {"no walls, zoom 2", false, {0, 0, 2}, {400}, 0, {480, 0, 2}},
      {"no walls, zoom 0.25", false, {0, 0, 0.25}, {4000}, 0, {680, 0, 0.25}},
      {"halves to even", false, {}, {322.5}, 0, {2, 0, 1}},
      {"halves to even, up", false, {}, {323.5}, 0, {4, 0, 1}},
      // Within 2 pixels of the centre nothing moves; just beyond, it does.
      {"1 pixel off", false, {100, 0, 1}, {421}, 0, {100, 0, 1}},
      {"2 pixels off", false, {100, 0, 1}, {418}, 0, {100, 0, 1}},
      {"2.25 pixels off", false, {100, 0, 1}, {422.25}, 0, {102, 0, 1}},
      {"a fractional offset within the slack is made whole",
       false,
       {100.4, 0, 1},
       {420},
       0,
       {100, 0, 1}},
      {"below the floor is not shown", false, {0, -30, 1}, {320}, 0, {0, 0, 1}},
      {"above the floor stays", false, {0, 30.5, 1}, {320}, 0, {0, 30.5, 1}},
      // Walls on, a world as wide as the view at zoom 1: it stays put.
      {"walls, home", true, {}, {900}, 0, {0, 0, 1}},
      {"walls, back home", true, {50, 0, 1}, {600}, 0, {0, 0, 1}},
      // Walls on, zoom 2: the world is 1280 screen pixels wide, offsets 0 .. 640.
      {"walls, zoom 2, middle", true, {0, 0, 2}, {320}, 0, {320, 0, 2}},
      {"walls, zoom 2, left wall", true, {300, 0, 2}, {50}, 0, {0, 0, 2}},
      {"walls, zoom 2, right wall", true, {0, 0, 2}, {630}, 0, {640, 0, 2}},
      // Walls on, zoom 0.5: the world is narrower than the view and stays wholly in it,
      // offsets -320 .. 0.
      {"walls, zoom 0.5, left", true, {0, 0, 0.5}, {40, 60}, 0, {-295, 0, 0.5}},
      {"walls, zoom 0.5, right", true, {0, 0, 0.5}, {640}, 0, {0, 0, 0.5}},
      {"walls, zoom 0.5, beyond the left wall", true, {0, 0, 0.5}, {-100}, 0, {-320, 0, 0.5}},
      // A world wider than the view (walls 2003 apart) at zoom 1: offsets 0 .. 1363.
      {"wide world, middle", true, {}, {1000}, 2000, {680, 0, 1}},
      {"wide world, right wall", true, {}, {1990}, 2000, {1363, 0, 1}},
      // A narrower one (walls 403 apart) at zoom 1: offsets -237 .. 0.
      {"narrow world", true, {}, {100}, 400, {-220, 0, 1}},
      {"narrow world, right", true, {}, {390}, 400, {0, 0, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    View view = ViewWith(c.before);
    if (c.rightWall != 0) view.RightWall = static_cast<float>(c.rightWall);
    const Document doc = VerticesAt(c.xs);
    const bool moved = FollowBot(view, doc, c.walls);
    EXPECT_EQ(view.camera.offsetX, c.after.offsetX);
    EXPECT_EQ(view.camera.offsetY, c.after.offsetY);
    EXPECT_EQ(view.camera.zoom, c.after.zoom);
    EXPECT_EQ(moved, !(c.before == c.after));
    // A second call in the same step changes nothing more.
    const Camera once = view.camera;
    EXPECT_FALSE(FollowBot(view, doc, c.walls));
    EXPECT_EQ(view.camera, once);
  }
}

TEST(FollowBot, NothingMovesWithoutAFiniteMean) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    const char* name;
    Document doc;
  } cases[] = {
      {"no vertex", Document{}},
      {"an infinite X", VerticesAt({100, inf})},
      {"a NaN X", VerticesAt({nan, 300})},
      {"infinities of both signs", VerticesAt({inf, -inf})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool walls : {false, true}) {
      // Even a camera below the floor or out of range stays as it is.
      for (Camera before : {Camera{}, Camera{37.5, -20, 3}, Camera{kNaN, 1e12, 9}}) {
        View view = ViewWith(before);
        EXPECT_FALSE(FollowBot(view, c.doc, walls));
        EXPECT_EQ(Bits(view.camera.offsetX), Bits(before.offsetX));
        EXPECT_EQ(Bits(view.camera.offsetY), Bits(before.offsetY));
        EXPECT_EQ(Bits(view.camera.zoom), Bits(before.zoom));
      }
    }
  }
  // A free slot's X is not counted: only live vertices make the mean.
  Document doc = VerticesAt({400});
  doc.Vertices[2].X = inf;  // InUse 0
  View view = ViewWith({});
  EXPECT_TRUE(FollowBot(view, doc, false));
  EXPECT_EQ(view.camera.offsetX, 80);
}

TEST(FollowBot, AMovingBotStaysWithinTwoPixelsOfTheCentre) {
  // Vertices flying to the right, to the left and slowly, without walls: each
  // step the camera moves at most once, by a whole number of pixels, and the mean stays
  // within 2 pixels of column 320.
  for (double momentX : {7.3, -4.9, 0.6}) {
    for (double zoom : {1.0, 2.0, 0.25}) {
      SCOPED_TRACE(::testing::Message() << momentX << " at zoom " << zoom);
      Document doc;  // two vertices flying at a steady speed, high above the floor
      doc.settings.Gravity = 0;
      doc.settings.Atmosphere = 0;
      NextVertex(doc, {.X = 320, .Y = 100, .MomentX = momentX});
      NextVertex(doc, {.X = 340, .Y = 150, .MomentX = momentX});
      View view = ViewWith({.offsetX = 0, .offsetY = 0, .zoom = zoom});
      PhysicsInputs inputs;
      inputs.walls = false;
      for (int step = 0; step < 300; ++step) {
        RunSteps(doc, 1, inputs);
        FollowBot(view, doc, false);
        const double mean = (static_cast<double>(doc.Vertices[1].X) + doc.Vertices[2].X) / 2;
        ASSERT_LE(std::abs(mean * zoom - view.camera.offsetX - 320.0), 2.0) << step;
        ASSERT_EQ(view.camera.offsetX, std::nearbyint(view.camera.offsetX)) << step;
        ASSERT_EQ(view.camera.offsetY, 0.0);
      }
    }
  }
}

TEST(ZoomAbout, KeepsTheWorldPointUnderThePointer) {
  const struct {
    Camera before;
    double zoom, x, y;
    double zoomAfter;
  } cases[] = {
      {{}, 2, 100, 200, 2},
      {{}, 0.5, 320, 170, 0.5},
      {{40, 12, 1.5}, 3, 600, 10, 3},
      {{-300, 0, 0.25}, 4, 0, 338, 4},
      {{}, 10, 50, 50, 4},       // clamped
      {{}, 0.01, 50, 50, 0.25},  // clamped
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.zoom << " at " << c.x << "," << c.y);
    View view = ViewWith(c.before);
    const ScreenTransform before(view.camera, view.ViewHeight);
    ZoomAbout(view, c.zoom, c.x, c.y);
    const ScreenTransform after(view.camera, view.ViewHeight);
    EXPECT_EQ(view.camera.zoom, c.zoomAfter);
    EXPECT_NEAR(after.worldX(static_cast<float>(c.x)), before.worldX(static_cast<float>(c.x)),
                1e-3);
    EXPECT_NEAR(after.worldY(static_cast<float>(c.y)), before.worldY(static_cast<float>(c.y)),
                1e-3);
  }
  // About the centre (320, 170.5): the world point there stays.
  View view = ViewWith({});
  ZoomAboutCentre(view, 2);
  EXPECT_EQ(view.camera.offsetX, 320);
  EXPECT_EQ(view.camera.offsetY, 167.5);  // (338 - 170.5) * (2 - 1): the floor moves down
  // A zoom that is no number changes nothing; the range clamp holds at the far edge.
  for (double bad : {kNaN, kInf}) {
    View same = ViewWith({10, 20, 2});
    ZoomAbout(same, bad, 5, 5);
    EXPECT_EQ(same.camera, (Camera{10, 20, 2}));
  }
  View far = ViewWith({1e7, 0, 1});
  ZoomAbout(far, 4, 640, 338);  // 4 * (10^7 + 640) - 640 is beyond 4 * 10^7
  EXPECT_EQ(far.camera.offsetX, 4e7);
}

TEST(SteppedZoom, TheLadderOfFourthRootsOfTwo) {
  const struct {
    double zoom;
    int steps;
    double result;
  } cases[] = {
      {1, 0, 1},
      {1, 4, 2},
      {1, 8, 4},
      {1, 9, 4},
      {1, 1000, 4},
      {1, -4, 0.5},
      {1, -8, 0.25},
      {1, -9, 0.25},
      {2, -4, 1},
      {4, 1, 4},
      {0.25, -1, 0.25},
      {kNaN, 4, 2},
      {100, -4, 2},
      {0.01, 4, 0.5},
      {1.1, 0, std::exp2(0.25)},
      {1, 1, std::exp2(0.25)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.zoom << " by " << c.steps);
    EXPECT_EQ(SteppedZoom(c.zoom, c.steps), c.result);
  }
  // Eight steps in and eight out come back to 1 exactly.
  double z = 1;
  for (int i = 0; i < 8; ++i) z = SteppedZoom(z, 1);
  for (int i = 0; i < 8; ++i) z = SteppedZoom(z, -1);
  EXPECT_EQ(z, 1.0);
}

TEST(PanView, WholePixelsAndNeverBelowTheFloor) {
  const struct {
    const char* name;
    Camera before;
    double dx, dy;
    Camera after;
  } cases[] = {
      {"right and down", {}, 10, 5, {-10, 5, 1}},
      {"left", {}, -30, 0, {30, 0, 1}},
      {"up stops at the floor", {0, 8, 1}, 0, -20, {0, 0, 1}},
      {"rounded halves to even", {0.5, 0, 2}, 0, 2.5, {0, 2, 2}},
      {"fractions", {}, 1.4, 1.6, {-1, 2, 1}},
      {"beyond the reach", {}, -1e9, 1e9, {1e7, 1e7, 1}},
      {"no number", {3, 4, 1}, kNaN, 1, {3, 4, 1}},
      {"infinite", {3, 4, 1}, 1, kInf, {3, 4, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    View view = ViewWith(c.before);
    PanView(view, c.dx, c.dy);
    EXPECT_EQ(view.camera, c.after);
  }
  View view = ViewWith({123, 45, 3});
  CameraHome(view);
  EXPECT_TRUE(view.camera.atHome());
}

}  // namespace
}  // namespace velk
