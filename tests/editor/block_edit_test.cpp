// Editing blocks with the mouse through the camera: a drag with Draw Blocks on draws the
// world rectangle it shows, a click selects the topmost block (vertices and link handles
// first), a drag of its inside moves it, a drag of a corner resizes it (never below one
// pixel), Delete and Escape, copy and paste of blocks, and Simulate mode, which leaves
// blocks alone. Events are given in view coordinates (rows downward).
#include "editor/block_edit.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/camera.h"
#include "editor/edit_ops.h"
#include "editor/scene_tools.h"
#include "editor_fixture.h"

namespace velk::test {
namespace {

// Zoom 2, the picture 100 pixels left and 40 down: world (X, Y) is drawn at view column
// 2 X - 100 and row 378 - 2 Y of the 341-row view; view (x, y) shows world
// ((x + 100) / 2, (378 - y) / 2).
constexpr Camera kZoomed{.offsetX = 100, .offsetY = 40, .zoom = 2};
float viewX(float X) { return 2 * X - 100; }
float viewY(float Y) { return 378 - 2 * Y; }

bool sameBlock(const Block& a, const Block& b) {
  return a.X == b.X && a.Y == b.Y && a.W == b.W && a.H == b.H;
}
std::string text(const Block& b) {
  return std::to_string(b.X) + " " + std::to_string(b.Y) + " " + std::to_string(b.W) + " " +
         std::to_string(b.H);
}

class BlockEditTest : public EditorTest {
 protected:
  BlockEditTest() { s.view.camera = kZoomed; }

  void moveTo(float x, float y, int buttons = 0) {
    SceneMouseMove(s, tools, {.button = buttons, .shift = 0, .x = x, .y = y}, screen());
  }
  void pressHere(int button = LeftButton, int shift = 0) {
    SceneMouseDown(
        s, tools,
        {.button = button, .shift = shift, .x = s.interaction.MouseX, .y = s.interaction.MouseY},
        screen());
  }
  void releaseHere(int button = LeftButton) {
    SceneMouseUp(
        s, tools,
        {.button = button, .shift = 0, .x = s.interaction.MouseX, .y = s.interaction.MouseY});
  }
  // A left drag in view coordinates, through a point halfway.
  void drag(float x0, float y0, float x1, float y1) {
    moveTo(x0, y0);
    pressHere();
    moveTo((x0 + x1) / 2, (y0 + y1) / 2, LeftButton);
    moveTo(x1, y1, LeftButton);
    releaseHere();
  }
  void clickAt(float x, float y) { drag(x, y, x, y); }
  // A block given in world coordinates.
  void place(std::vector<Block> blocks) { s.doc.Blocks.assign(std::move(blocks)); }
  const Block& block(int i) const { return s.doc.Blocks[i]; }

  SceneTools tools;
};

TEST_F(BlockEditTest, ADragWithDrawBlocksOnDrawsTheWorldRectangleItShows) {
  const struct {
    const char* name;
    float grid;
    float x0, y0, x1, y1;  // the drag, in the view
    int blocks;            // how many the scene then holds
    Block made;            // the block it made
  } cases[] = {
      // (300 + 100) / 2 = 200, (378 - 300) / 2 = 39; (360 + 100) / 2 = 230, (378 - 200) / 2 = 89
      {"down-left to up-right", 0, 300, 300, 360, 200, 1, {200, 39, 30, 50}},
      {"up-right to down-left", 0, 360, 200, 300, 300, 1, {200, 39, 30, 50}},
      {"half pixels of the world", 0, 301, 301, 304, 296, 1, {200.5f, 38.5f, 1.5f, 2.5f}},
      {"on the grid", 10, 303, 297, 362, 206, 1, {200, 40, 30, 50}},
      {"exactly one world pixel each way", 0, 300, 300, 302, 298, 1, {200, 39, 1, 1}},
      {"less than one world pixel wide", 0, 300, 300, 301, 200, 0, {}},
      {"less than one world pixel high", 0, 300, 300, 360, 299, 0, {}},
      {"a click", 0, 300, 300, 300, 300, 0, {}},
      {"snapped onto one grid line", 10, 300, 300, 303, 200, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    s = Scene{};
    SetViewGeometry(s.view, 640, kHeight);
    s.view.camera = kZoomed;
    tools = {.grid = c.grid, .box = {}, .drawBlocks = true, .blockStep = nullptr};
    drag(c.x0, c.y0, c.x1, c.y1);
    ASSERT_EQ(s.doc.Blocks.size(), c.blocks);
    EXPECT_STREQ(tools.blockStep, "Draw Block");
    EXPECT_EQ(liveVertices(), 0);  // drawing makes no vertex
    if (c.blocks == 0) continue;
    EXPECT_TRUE(sameBlock(block(0), c.made)) << text(block(0));
    EXPECT_EQ(SelectedBlock(s), 0);  // the new block is selected
    EXPECT_SCENE_VALID();
  }
}

TEST_F(BlockEditTest, WithoutDrawBlocksEmptySpaceMakesAVertexAsEver) {
  drag(300, 300, 360, 200);
  EXPECT_EQ(s.doc.Blocks.size(), 0);
  EXPECT_EQ(liveVertices(), 1);
  EXPECT_EQ(tools.blockStep, nullptr);
}

TEST_F(BlockEditTest, AClickSelectsTheTopmostBlockUnlessAVertexOrAHandleIsHit) {
  // Two overlapping blocks; a vertex inside the first, a link whose handle lies in the
  // second; all in the world.
  const struct {
    const char* name;
    float X, Y;       // the world point clicked
    int block;        // the block then selected, -1 none
    int vertex;       // the vertex then current, 0 none
    bool linkPicked;  // the link's handle was hit
  } cases[] = {
      {"inside the lower block only", 205, 45, 0, 0, false},
      {"where both overlap: the later one", 235, 55, 1, 0, false},
      {"on an edge", 200, 50, 0, 0, false},
      {"on the vertex inside", 210, 60, -1, 1, false},
      {"within the vertex's 6 screen pixels", 212, 61, -1, 1, false},
      {"on the link's handle", 265, 70, -1, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    s = Scene{};
    SetViewGeometry(s.view, 640, kHeight);
    s.view.camera = kZoomed;
    tools = {};
    place({{200, 40, 50, 30}, {230, 50, 50, 40}});
    const int v1 = NextVertex(s.doc, {.X = 210, .Y = 60});
    const int v2 = NextVertex(s.doc, {.X = 260, .Y = 60});
    const int v3 = NextVertex(s.doc, {.X = 270, .Y = 80});
    NextLink(s.doc, {.id1 = v2, .id2 = v3, .Leng = 22});
    UpdateLinkHandles(s.doc, s.handles);
    ASSERT_EQ(v1, 1);
    clickAt(viewX(c.X), viewY(c.Y));
    EXPECT_EQ(SelectedBlock(s), c.block);
    EXPECT_EQ(s.interaction.CurrentVertex, c.vertex);
    EXPECT_EQ(s.interaction.DragState == LinkPicked, c.linkPicked);
    EXPECT_EQ(liveVertices(), 3);  // no click made a vertex
    if (c.block >= 0) {
      EXPECT_EQ(HowManySelected(s), 0);
    }
  }
}

TEST_F(BlockEditTest, SelectingABlockDropsTheVerticesAndSelectingAVertexDropsTheBlock) {
  place({{200, 40, 50, 30}});
  const int v = NextVertex(s.doc, {.X = 300, .Y = 100});
  clickAt(viewX(300), viewY(100));
  ASSERT_EQ(selected(v), kTrue);
  clickAt(viewX(220), viewY(50));
  EXPECT_EQ(SelectedBlock(s), 0);
  EXPECT_EQ(selected(v), kFalse);
  EXPECT_EQ(s.interaction.CurrentVertex, 0);
  EXPECT_EQ(s.interaction.DragState, Idle);  // the chain from the vertex ended
  clickAt(viewX(300), viewY(100));
  EXPECT_EQ(SelectedBlock(s), -1);
  EXPECT_EQ(selected(v), kTrue);
  // Select All selects vertices only, and so drops the block too.
  clickAt(viewX(220), viewY(50));
  ASSERT_EQ(SelectedBlock(s), 0);
  SelectAll(s);
  EXPECT_EQ(SelectedBlock(s), -1);
}

TEST_F(BlockEditTest, EscapeAndEmptySpaceDeselect) {
  place({{200, 40, 50, 30}});
  clickAt(viewX(220), viewY(50));
  ASSERT_EQ(SelectedBlock(s), 0);
  SceneEscape(s, tools, screen());
  EXPECT_EQ(SelectedBlock(s), -1);
  clickAt(viewX(220), viewY(50));
  ASSERT_EQ(SelectedBlock(s), 0);
  tools.drawBlocks = true;
  clickAt(viewX(400), viewY(100));  // a click draws nothing
  EXPECT_EQ(SelectedBlock(s), -1);
  EXPECT_EQ(s.doc.Blocks.size(), 1);
}

TEST_F(BlockEditTest, ADragOfTheInsideMovesTheBlockByTheWorldDistance) {
  const struct {
    const char* name;
    float grid;
    float dx, dy;  // the drag, view pixels (rows downward)
    Block moved;
  } cases[] = {
      {"right and up", 0, 30, -20, {215, 50, 50, 30}},
      {"left and down by half pixels", 0, -3, 5, {198.5f, 37.5f, 50, 30}},
      {"onto the grid", 10, 27, -13, {210, 50, 50, 30}},
      {"not at all", 0, 0, 0, {200, 40, 50, 30}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    place({{200, 40, 50, 30}, {500, 0, 10, 10}});
    tools.grid = c.grid;
    const float x = viewX(220), y = viewY(55);
    drag(x, y, x + c.dx, y + c.dy);
    EXPECT_TRUE(sameBlock(block(0), c.moved)) << text(block(0));
    EXPECT_TRUE(sameBlock(block(1), {500, 0, 10, 10}));  // the others stay
    EXPECT_STREQ(tools.blockStep, "Move Block");
    EXPECT_EQ(SelectedBlock(s), 0);
  }
}

TEST_F(BlockEditTest, ADragOfACornerResizesTheBlockAndTheOppositeCornerStays) {
  // The block from (200, 40) to (250, 70); each corner dragged 10 view pixels right and
  // 10 up (5 world pixels each way), and the same corner dragged past the opposite one.
  const struct {
    const char* name;
    float X, Y;  // the corner, world
    Block grown, crossed;
  } cases[] = {
      {"lower left", 200, 40, {205, 45, 45, 25}, {249, 69, 1, 1}},
      {"lower right", 250, 40, {200, 45, 55, 25}, {200, 69, 1, 1}},
      {"upper left", 200, 70, {205, 40, 45, 35}, {249, 40, 1, 1}},
      {"upper right", 250, 70, {200, 40, 55, 35}, {200, 40, 1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    place({{200, 40, 50, 30}});
    // Within the 6-pixel screen box, 2 view pixels off the corner.
    drag(viewX(c.X) + 2, viewY(c.Y) - 2, viewX(c.X) + 12, viewY(c.Y) - 12);
    EXPECT_TRUE(sameBlock(block(0), c.grown)) << text(block(0));
    EXPECT_STREQ(tools.blockStep, "Resize Block");
    place({{200, 40, 50, 30}});
    const float farX = c.X == 200 ? 400 : 0, farY = c.Y == 40 ? 200 : 0;  // world
    drag(viewX(c.X), viewY(c.Y), viewX(farX), viewY(farY));
    EXPECT_TRUE(sameBlock(block(0), c.crossed)) << text(block(0));
    EXPECT_SCENE_VALID();
  }
}

TEST_F(BlockEditTest, TheSelectedBlocksCornersWinOverTheBlockAbove) {
  // The second block covers the first's upper-right corner; once the first is selected,
  // its corner is grabbed there.
  place({{200, 40, 50, 30}, {240, 60, 40, 40}});
  clickAt(viewX(210), viewY(45));
  ASSERT_EQ(SelectedBlock(s), 0);
  drag(viewX(250), viewY(70), viewX(260), viewY(80));
  EXPECT_TRUE(sameBlock(block(0), {200, 40, 60, 40})) << text(block(0));
  EXPECT_TRUE(sameBlock(block(1), {240, 60, 40, 40}));
}

TEST_F(BlockEditTest, AResizeKeepsAFiniteSizeOfAtLeastOnePixel) {
  const struct {
    const char* name;
    Block block;
    int corner;
    float X, Y;
    Block resized;
  } cases[] = {
      {"onto the opposite corner", {10, 10, 5, 5}, LowerLeft, 15, 15, {14, 14, 1, 1}},
      {"a not finite point", {10, 10, 5, 5}, CornerRight, INFINITY, NAN, {10, 10, 5, 5}},
      {"far out",
       {10, 10, 5, 5},
       CornerRight | CornerTop,
       1e7f,
       1e7f,
       {10, 10, 1e7f - 10, 1e7f - 10}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Block b = ResizedBlock(c.block, c.corner, c.X, c.Y);
    EXPECT_TRUE(sameBlock(b, c.resized)) << text(b);
    EXPECT_TRUE(IsValidBlock(b));
    EXPECT_GE(b.W, kMinBlockSize);
    EXPECT_GE(b.H, kMinBlockSize);
  }
}

TEST_F(BlockEditTest, DeleteRemovesTheSelectedBlockOnly) {
  place({{0, 0, 10, 10}, {200, 40, 50, 30}, {500, 0, 10, 10}});
  EXPECT_FALSE(DeleteSelectedBlock(s));  // none selected
  clickAt(viewX(220), viewY(50));
  ASSERT_EQ(SelectedBlock(s), 1);
  EXPECT_TRUE(DeleteSelectedBlock(s));
  ASSERT_EQ(s.doc.Blocks.size(), 2);
  EXPECT_TRUE(sameBlock(block(0), {0, 0, 10, 10}));
  EXPECT_TRUE(sameBlock(block(1), {500, 0, 10, 10}));
  EXPECT_EQ(SelectedBlock(s), -1);
  // Edit > Delete Selection and Cut delete it too.
  clickAt(viewX(505), viewY(5));
  EXPECT_EQ(DeleteSelection(s), 1);
  EXPECT_EQ(s.doc.Blocks.size(), 1);
}

TEST_F(BlockEditTest, CopyAndPasteCarryTheSelectedBlock) {
  place({{200, 40, 50, 30}});
  const int v = NextVertex(s.doc, {.X = 300, .Y = 100});
  clickAt(viewX(220), viewY(50));
  const Document part = CopySelection(s);
  ASSERT_EQ(part.Blocks.size(), 1);
  EXPECT_TRUE(sameBlock(part.Blocks[0], {200, 40, 50, 30}));
  EXPECT_EQ(part.Vertices[1].InUse, kFalse);  // the vertex was not selected
  // A part of blocks alone is pasted, its block selected.
  const PasteOutcome out = PastePart(s, part, PasteOffset(2), PasteOffset(2));
  EXPECT_TRUE(out.pasted);
  ASSERT_EQ(s.doc.Blocks.size(), 2);
  EXPECT_TRUE(sameBlock(block(1), {240, 80, 50, 30}));
  EXPECT_EQ(SelectedBlock(s), 1);
  EXPECT_EQ(liveVertices(), 1);
  // The arrows move the selected block.
  NudgeSelection(s, 1, -10);
  EXPECT_TRUE(sameBlock(block(1), {241, 70, 50, 30}));
  EXPECT_EQ(s.doc.Vertices[v].X, 300);
  // Selected vertices are copied without the block, which is no longer selected.
  clickAt(viewX(300), viewY(100));
  EXPECT_EQ(CopySelection(s).Blocks.size(), 0);
}

TEST_F(BlockEditTest, SimulateModeLeavesBlocksAlone) {
  place({{200, 40, 50, 30}});
  clickAt(viewX(220), viewY(50));
  ASSERT_EQ(SelectedBlock(s), 0);
  s.doc.EditMode = SimulateMode;
  EXPECT_EQ(SelectedBlock(s), -1);  // no selection shows or acts
  tools.drawBlocks = true;
  drag(viewX(220), viewY(50), viewX(300), viewY(100));
  drag(viewX(400), viewY(50), viewX(500), viewY(100));
  ASSERT_EQ(s.doc.Blocks.size(), 1);
  EXPECT_TRUE(sameBlock(block(0), {200, 40, 50, 30}));
  EXPECT_EQ(tools.blockStep, nullptr);
  EXPECT_FALSE(DeleteSelectedBlock(s));
}

}  // namespace
}  // namespace velk::test
