// The window's additions around the scene's mouse handlers: box selection by Shift-drag,
// Snap to Grid, Escape and the arrow keys. Without a drag and with the grid off they
// must leave every gesture exactly as the plain handlers make it.
#include "editor/scene_tools.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

#include "editor/edit_ops.h"
#include "editor_fixture.h"

namespace velk::test {
namespace {

// One mouse event in model coordinates.
struct Event {
  enum Kind { Move, Down, Up } kind;
  float mx, my;
  int button = LeftButton;
  int shift = 0;
};

class SceneToolsTest : public EditorTest {
 protected:
  SceneTools tools;

  void send(const Event& e) {
    const float y = row(e.my);
    switch (e.kind) {
      case Event::Move:
        SceneMouseMove(s, tools, {.button = e.button, .shift = e.shift, .x = e.mx, .y = y},
                       screen());
        break;
      case Event::Down:
        SceneMouseDown(s, tools, {.button = e.button, .shift = e.shift, .x = e.mx, .y = y},
                       screen());
        break;
      case Event::Up:
        SceneMouseUp(s, tools, {.button = e.button, .shift = e.shift, .x = e.mx, .y = y});
        break;
    }
  }
  // The same events through the plain handlers of editor/mouse.h.
  void sendPlain(const Event& e) {
    const float y = row(e.my);
    switch (e.kind) {
      case Event::Move:
        Main_MouseMove(s, {.button = e.button, .shift = e.shift, .x = e.mx, .y = y}, screen());
        break;
      case Event::Down:
        Main_MouseDown(s, {.button = e.button, .shift = e.shift, .x = e.mx, .y = y}, screen());
        break;
      case Event::Up:
        Main_MouseUp(s, {.button = e.button, .shift = e.shift, .x = e.mx, .y = y});
        break;
    }
  }
  // A press where the mouse is, moves to each point with the button held, the release.
  std::vector<Event> drag(float x0, float y0, std::vector<std::pair<float, float>> path,
                          int shift) {
    std::vector<Event> out{{Event::Move, x0, y0, 0, shift}, {Event::Down, x0, y0, 1, shift}};
    for (auto [x, y] : path) out.push_back({Event::Move, x, y, LeftButton, shift});
    const auto [xe, ye] = path.empty() ? std::pair{x0, y0} : path.back();
    out.push_back({Event::Up, xe, ye, LeftButton, shift});
    return out;
  }
  // A scene to act on: a triangle with a chain going on from its last vertex.
  void triangle() {
    for (auto [x, y] : {std::pair{100.f, 100.f}, {200.f, 100.f}, {150.f, 180.f}}) {
      move(x, y);
      press();
      release();
    }
    UpdateLinkHandles(s.doc, s.handles);
  }
  std::set<int> selection() const {
    std::set<int> out;
    for (int i = 1; i <= MaxVertices; ++i)
      if (s.interaction.Selected[i] == kTrue && s.doc.Vertices[i].InUse == kTrue) out.insert(i);
    return out;
  }
};

TEST_F(SceneToolsTest, WithoutABoxDragAndTheGridOffEveryGestureIsAsBefore) {
  // Each script, run through the plain handlers and through the window's, from the same
  // scene in both modes, gives the same scene and state.
  const std::vector<std::pair<const char*, std::vector<Event>>> scripts = {
      {"shift-click on empty space", drag(300, 300, {}, ShiftBit)},
      {"shift-click on a vertex", drag(100, 100, {}, ShiftBit)},
      {"shift-drag from a vertex", drag(200, 100, {{220, 120}, {260, 140}}, ShiftBit)},
      {"shift-drag from a handle", drag(150, 100, {{200, 200}}, ShiftBit)},
      {"shift-drag on empty space", drag(300, 300, {{350, 320}, {20, 20}}, ShiftBit)},
      {"ctrl-drag on empty space", drag(300, 300, {{350, 320}}, CtrlBit)},
      {"click and drag a vertex", drag(150, 180, {{170, 190}, {173.5f, 197}}, 0)},
      {"click in empty space", drag(400, 50, {}, 0)},
      {"shift+ctrl drag", drag(300, 300, {{400, 320}}, ShiftBit | CtrlBit)},
      {"right click",
       {{Event::Move, 300, 300},
        {Event::Down, 300, 300, RightButton},
        {Event::Up, 300, 300, RightButton}}},
  };
  for (std::uint8_t mode : {ConstructMode, SimulateMode}) {
    for (const auto& [name, events] : scripts) {
      // A box in Construct mode (the test below); in Simulate mode Shift counts for nothing.
      if (mode == ConstructMode && std::string(name) == "shift-drag on empty space") continue;
      SCOPED_TRACE(::testing::Message() << name << (mode ? " (Simulate)" : " (Construct)"));
      s = Scene{};
      SetViewGeometry(s.view, 640, kHeight);
      triangle();
      s.doc.EditMode = mode;
      const Scene start = s;
      for (const Event& e : events) sendPlain(e);
      const std::string plain = digest();
      s = start;
      tools = {};
      for (const Event& e : events) send(e);
      EXPECT_EQ(digest(), plain);
      EXPECT_FALSE(tools.box.active);
    }
  }
}

TEST_F(SceneToolsTest, AShiftDragFromEmptySpaceSelectsWhatLiesInside) {
  triangle();
  move(400, 300);
  press(RightButton);  // ends the chain, keeps vertex 3 current
  release(RightButton);
  const Document before = s.doc;
  // From above the left of the triangle down to the right, past vertices 1 and 3 only.
  for (const Event& e : drag(90, 190, {{120, 150}, {160, 90}}, ShiftBit)) {
    send(e);
    if (e.kind == Event::Move && e.button == LeftButton) {
      EXPECT_TRUE(tools.box.active);
      EXPECT_TRUE(tools.box.dragged);
      EXPECT_EQ(tools.box.x1, e.mx);
      EXPECT_EQ(tools.box.y1, e.my);
    }
  }
  EXPECT_FALSE(tools.box.active);
  EXPECT_EQ(selection(), (std::set<int>{1, 3}));
  EXPECT_EQ(s.interaction.CurrentVertex, 3);
  EXPECT_EQ(s.interaction.DragState, Idle);
  EXPECT_TRUE(s.doc == before);  // a selection is no edit
  EXPECT_SCENE_VALID();

  // Adding: a second box over vertex 2 keeps 1 and 3 and makes 2 current.
  for (const Event& e : drag(190, 90, {{210, 110}}, ShiftBit)) send(e);
  EXPECT_EQ(selection(), (std::set<int>{1, 2, 3}));
  EXPECT_EQ(s.interaction.CurrentVertex, 2);

  // A box over nothing changes nothing.
  const std::string was = digest();
  for (const Event& e : drag(500, 300, {{600, 250}}, ShiftBit)) send(e);
  EXPECT_EQ(digest(), was);
}

TEST_F(SceneToolsTest, ABoxIsDroppedByARightPressAndByEscape) {
  triangle();
  const std::string chain = digest();
  send({Event::Move, 300, 300});
  send({Event::Down, 300, 300, LeftButton, ShiftBit});
  send({Event::Move, 50, 50, LeftButton, ShiftBit});
  ASSERT_TRUE(tools.box.active);
  SceneEscape(s, tools, screen());
  EXPECT_FALSE(tools.box.active);
  send({Event::Up, 50, 50, LeftButton, ShiftBit});
  EXPECT_EQ(HowManySelected(s), 1);  // nothing boxed; the right click kept vertex 3
  EXPECT_EQ(s.interaction.DragState, Idle);
  EXPECT_NE(digest(), chain);
}

TEST_F(SceneToolsTest, EscapeDoesWhatARightClickDoes) {
  for (int selectedBefore : {1, 2}) {
    SCOPED_TRACE(selectedBefore);
    s = Scene{};
    SetViewGeometry(s.view, 640, kHeight);
    triangle();
    if (selectedBefore == 2) s.interaction.Selected[1] = kTrue;
    move(320, 200);
    const Scene start = s;
    press(RightButton);
    release(RightButton);
    const std::string rightClick = digest();
    s = start;
    SceneEscape(s, tools, screen());
    EXPECT_EQ(digest(), rightClick);
  }
}

TEST_F(SceneToolsTest, TheGridPlacesNewAndDraggedVerticesInConstructModeOnly) {
  tools.grid = kGridSpacing;
  send({Event::Move, 103, 197});
  send({Event::Down, 103, 197});
  send({Event::Up, 103, 197});
  EXPECT_EQ(s.doc.Vertices[1].X, 100.0f);
  EXPECT_EQ(s.doc.Vertices[1].Y, 200.0f);
  // The chain goes on from it to a second snapped vertex.
  send({Event::Move, 156, 84});
  send({Event::Down, 156, 84});
  send({Event::Up, 156, 84});
  EXPECT_EQ(s.doc.Vertices[2].X, 160.0f);
  EXPECT_EQ(s.doc.Vertices[2].Y, 80.0f);
  EXPECT_TRUE(linked(1, 2));
  send({Event::Down, 300, 300, RightButton});
  send({Event::Up, 300, 300, RightButton});

  // A drag lands on the nearest grid point at every move.
  for (const Event& e : drag(160, 80, {{171, 93}, {238.9f, 41.2f}}, 0)) {
    send(e);
    if (e.kind == Event::Move && e.button == LeftButton) {
      EXPECT_EQ(s.doc.Vertices[2].X, SnapToGrid(e.mx, 10));
      EXPECT_EQ(s.doc.Vertices[2].Y, SnapToGrid(e.my, 10));
    }
  }
  EXPECT_EQ(s.doc.Vertices[2].X, 240.0f);
  EXPECT_EQ(s.doc.Vertices[2].Y, 40.0f);

  // Simulate mode: the vertex follows the mouse exactly.
  s.doc.EditMode = SimulateMode;
  for (const Event& e : drag(240, 40, {{263, 77}}, 0)) send(e);
  EXPECT_EQ(s.doc.Vertices[2].X, 263.0f);
  EXPECT_EQ(s.doc.Vertices[2].Y, 77.0f);
}

TEST_F(SceneToolsTest, ArrowsNudgeTheSelectionInConstructModeOnly) {
  triangle();  // vertex 3 selected at (150, 180)
  s.interaction.Selected[1] = kTrue;
  struct Case {
    Arrow a;
    bool shift;
    float dx, dy;
  };
  const Case cases[] = {{Arrow::Left, false, -1, 0}, {Arrow::Right, false, 1, 0},
                        {Arrow::Up, false, 0, 1},    {Arrow::Down, false, 0, -1},
                        {Arrow::Left, true, -10, 0}, {Arrow::Right, true, 10, 0},
                        {Arrow::Up, true, 0, 10},    {Arrow::Down, true, 0, -10}};
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << int(k.a) << (k.shift ? " with Shift" : ""));
    const Scene start = s;
    EXPECT_TRUE(SceneArrow(s, k.a, k.shift));
    for (int i : {1, 3}) {
      EXPECT_EQ(s.doc.Vertices[i].X, start.doc.Vertices[i].X + k.dx);
      EXPECT_EQ(s.doc.Vertices[i].Y, start.doc.Vertices[i].Y + k.dy);
    }
    EXPECT_EQ(s.doc.Vertices[2].X, start.doc.Vertices[2].X);
    EXPECT_EQ(s.doc.Vertices[2].Y, start.doc.Vertices[2].Y);
  }
  s.doc.EditMode = SimulateMode;
  const Document before = s.doc;
  EXPECT_FALSE(SceneArrow(s, Arrow::Up, false));
  EXPECT_TRUE(s.doc == before);
}

}  // namespace
}  // namespace velk::test
