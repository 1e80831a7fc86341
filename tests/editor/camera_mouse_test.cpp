// The scene's mouse handling through the camera: a click makes a vertex at the world
// point it shows, hit boxes stay 6 screen pixels at any zoom, a drag puts the vertex under
// the mouse, a box selects the world points inside the box drawn, and snapping goes to the
// 10-pixel world grid. Events are given in view coordinates (rows downward).
#include <gtest/gtest.h>

#include <set>

#include "core/camera.h"
#include "editor/scene_tools.h"
#include "editor_fixture.h"

namespace velk::test {
namespace {

// Zoom 2, the picture 100 pixels left and 40 down: world (X, Y) is drawn at view column
// 2 X - 100 and row 338 - (2 Y - 40) = 378 - 2 Y of the 341-row view.
constexpr Camera kZoomed{.offsetX = 100, .offsetY = 40, .zoom = 2};

class CameraMouseTest : public EditorTest {
 protected:
  CameraMouseTest() { s.view.camera = kZoomed; }

  // Events at view positions, through the scene's camera.
  void moveTo(float x, float y, int buttons = 0, int shift = 0) {
    SceneMouseMove(s, tools, {.button = buttons, .shift = shift, .x = x, .y = y}, screen());
  }
  void pressHere(int shift = 0) {
    SceneMouseDown(s, tools,
                   {.button = LeftButton,
                    .shift = shift,
                    .x = s.interaction.MouseX,
                    .y = s.interaction.MouseY},
                   screen());
  }
  void releaseHere() {
    SceneMouseUp(
        s, tools,
        {.button = LeftButton, .shift = 0, .x = s.interaction.MouseX, .y = s.interaction.MouseY});
  }
  void clickAt(float x, float y, int shift = 0) {
    moveTo(x, y, 0, shift);
    pressHere(shift);
    releaseHere();
  }
  const Vertex& vertex(int i) const { return s.doc.Vertices[i]; }

  SceneTools tools;
};

TEST_F(CameraMouseTest, AClickMakesAVertexAtTheWorldPointItShows) {
  const struct {
    Camera camera;
    float x, y;  // the click, in the view
    float X, Y;  // the world point it shows
  } cases[] = {
      {kZoomed, 300, 200, 200, 89},                 // (300 + 100) / 2, (138 + 40) / 2
      {kZoomed, 0, 340, 50, 19},                    // (0 + 100) / 2, (-2 + 40) / 2
      {{-60, 0, 0.5}, 300, 200, 480, 276},          // (300 - 60) / 0.5, 138 / 0.5
      {{1000, 200, 4}, 40, 38, 260, 125},           // (40 + 1000) / 4, (300 + 200) / 4
      {{37.5, 0, 1}, 100, 100, 137.5f, 238},        // a fractional offset
      {{0, 0, 0.25}, 10, 340, 40, -8},              // below the floor row
      {{-2.5e6, 0, 0.25}, 640, 0, -9997440, 1352},  // near the reach
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << "," << c.y << " zoom " << c.camera.zoom);
    s = Scene{};
    SetViewGeometry(s.view, 640, kHeight);
    s.view.camera = c.camera;
    clickAt(c.x, c.y);
    ASSERT_EQ(liveVertices(), 1);
    EXPECT_EQ(vertex(1).X, c.X);
    EXPECT_EQ(vertex(1).Y, c.Y);
    // The renderer draws it back where the click was.
    const ScreenTransform view(c.camera, kHeight);
    EXPECT_NEAR(view.screenX(vertex(1).X), c.x, 0.5);
    EXPECT_NEAR(view.screenRow(vertex(1).Y), c.y, 0.5);
    EXPECT_EQ(s.interaction.MouseX, c.x);  // the mouse itself stays in view coordinates
    EXPECT_EQ(s.interaction.MouseY, c.y);
    EXPECT_SCENE_VALID();
  }
}

TEST_F(CameraMouseTest, HitBoxesAreSixViewPixelsAtAnyZoom) {
  // A vertex and a link handle, each tried at view offsets from where it is drawn.
  const struct {
    float d;
    bool hit;
  } offsets[] = {{0, true}, {3, true}, {5.5f, true}, {5.9f, true}, {6, false}, {7, false}};
  for (Camera camera : {kZoomed, Camera{-60, 0, 0.5}, Camera{0, 0, 4}, Camera{}}) {
    SCOPED_TRACE(::testing::Message() << "zoom " << camera.zoom);
    s = Scene{};
    SetViewGeometry(s.view, 640, kHeight);
    s.view.camera = camera;
    const int a = NextVertex(s.doc, {.X = 200, .Y = 89});
    const int b = NextVertex(s.doc, {.X = 220, .Y = 49});
    const int far = NextVertex(s.doc, {.X = 300, .Y = 89});
    NextLink(s.doc, {.id1 = b, .id2 = far});  // handle at (260, 69)
    UpdateLinkHandles(s.doc, s.handles);
    const ScreenTransform view(camera, kHeight);
    const auto shown = [&](float X, float Y) {
      return std::pair{static_cast<float>(view.screenX(X)), static_cast<float>(view.screenRow(Y))};
    };
    for (const auto& o : offsets) {
      for (auto [dx, dy] : {std::pair{o.d, 0.0f}, {-o.d, 0.0f}, {0.0f, o.d}, {0.0f, -o.d}}) {
        SCOPED_TRACE(::testing::Message() << dx << "," << dy);
        const auto [vx, vy] = shown(200, 89);
        moveTo(vx + dx, vy + dy);
        EXPECT_EQ(s.interaction.HoverVertex, o.hit ? a : 0);
        const auto [hx, hy] = shown(260, 69);
        moveTo(hx + dx, hy + dy);
        EXPECT_EQ(s.interaction.HoverLink, o.hit ? 1 : 0);
        EXPECT_EQ(s.interaction.HoverVertex, 0);
      }
    }
  }
}

TEST_F(CameraMouseTest, ADragPutsTheVertexUnderTheMouse) {
  for (std::uint8_t mode : {ConstructMode, SimulateMode}) {
    SCOPED_TRACE(int(mode));
    s = Scene{};
    SetViewGeometry(s.view, 640, kHeight);
    s.view.camera = kZoomed;
    s.doc.EditMode = mode;
    const int a = NextVertex(s.doc, {.X = 200, .Y = 89});  // view (300, 200)
    moveTo(302, 199);
    pressHere();
    ASSERT_EQ(s.interaction.DragState, Dragging);
    ASSERT_EQ(s.interaction.DragVertex, a);
    moveTo(400, 100, LeftButton);  // world ((400 + 100) / 2, (238 + 40) / 2)
    EXPECT_EQ(vertex(a).X, 250);
    EXPECT_EQ(vertex(a).Y, 139);
    moveTo(401, 101, LeftButton);
    EXPECT_EQ(vertex(a).X, 250.5f);
    EXPECT_EQ(vertex(a).Y, 138.5f);
    EXPECT_EQ(s.interaction.HoverVertex, a);  // still under the mouse
    releaseHere();
    EXPECT_NE(s.interaction.DragState, Dragging);
  }
}

TEST_F(CameraMouseTest, AChainOfClicksLinksTheShownPoints) {
  clickAt(300, 200);  // world (200, 89)
  clickAt(400, 200);  // world (250, 89)
  clickAt(400, 100);  // world (250, 139)
  ASSERT_EQ(liveVertices(), 3);
  EXPECT_EQ(vertex(2).X, 250);
  EXPECT_EQ(vertex(3).Y, 139);
  EXPECT_TRUE(linked(1, 2));
  EXPECT_TRUE(linked(2, 3));
  // The rest length is the world distance, not the view's.
  EXPECT_EQ(s.doc.Links[1].Leng, 50);
  EXPECT_SCENE_VALID();
}

TEST_F(CameraMouseTest, ABoxSelectsTheWorldPointsInsideIt) {
  // The box from view (50, 300) to (250, 200) covers world X 75 .. 175, Y 39 .. 89.
  const int in1 = NextVertex(s.doc, {.X = 100, .Y = 50});
  const int in2 = NextVertex(s.doc, {.X = 150, .Y = 80});
  NextVertex(s.doc, {.X = 300, .Y = 50});   // right of it: 300 on the view would be inside
  NextVertex(s.doc, {.X = 120, .Y = 150});  // above it
  NextVertex(s.doc, {.X = 20, .Y = 60});    // left of it: view column -60
  UpdateLinkHandles(s.doc, s.handles);
  moveTo(50, 300, 0, ShiftBit);
  pressHere(ShiftBit);
  ASSERT_TRUE(tools.box.active);
  EXPECT_EQ(tools.box.x0, 75);
  EXPECT_EQ(tools.box.y0, 39);
  moveTo(180, 260, LeftButton, ShiftBit);
  moveTo(250, 200, LeftButton, ShiftBit);
  EXPECT_EQ(tools.box.x1, 175);
  EXPECT_EQ(tools.box.y1, 89);
  releaseHere();
  std::set<int> selected;
  for (int i = 1; i <= MaxVertices; ++i)
    if (s.interaction.Selected[i] == kTrue) selected.insert(i);
  EXPECT_EQ(selected, (std::set<int>{in1, in2}));
}

TEST_F(CameraMouseTest, SnapGoesToTheWorldGrid) {
  tools.grid = kGridSpacing;
  // A click at view (307, 203) shows world (203.5, 87.5): the vertex goes to (200, 90).
  clickAt(307, 203);
  ASSERT_EQ(liveVertices(), 1);
  EXPECT_EQ(vertex(1).X, 200);
  EXPECT_EQ(vertex(1).Y, 90);
  // Dragged to view (331, 171), world (215.5, 103.5): on (220, 100), halves to even.
  s.interaction.DragState = Idle;
  moveTo(300, 198);  // over the vertex, drawn at view (300, 198)
  pressHere();
  ASSERT_EQ(s.interaction.DragState, Dragging);
  moveTo(331, 171, LeftButton);
  EXPECT_EQ(vertex(1).X, 220);
  EXPECT_EQ(vertex(1).Y, 100);
  releaseHere();
  // A fractional offset at zoom 1: the grid stays that of the world.
  s.view.camera = {.offsetX = 3.3, .offsetY = 0, .zoom = 1};
  s.interaction.DragState = Idle;
  clickAt(100, 300);  // world (103.3, 38)
  ASSERT_EQ(liveVertices(), 2);
  EXPECT_EQ(vertex(2).X, 100);
  EXPECT_EQ(vertex(2).Y, 40);
}

}  // namespace
}  // namespace velk::test
