// Gestures of the scene's mouse and key handlers.
#include "editor/mouse.h"

#include <gtest/gtest.h>

#include "core/modes.h"
#include "editor_fixture.h"

namespace velk::test {
namespace {

class MouseTest : public EditorTest {};

TEST_F(MouseTest, ThreeClicksInEmptySpaceChainThreeVertices) {
  click(100, 100);
  click(200, 100);
  click(300, 150);
  EXPECT_EQ(liveVertices(), 3);
  EXPECT_EQ(liveLinks(), 2);
  EXPECT_TRUE(linked(1, 2));
  EXPECT_TRUE(linked(2, 3));
  EXPECT_EQ(selected(1), kFalse);
  EXPECT_EQ(selected(2), kFalse);
  EXPECT_EQ(selected(3), kTrue);
  EXPECT_EQ(s.interaction.CurrentVertex, 3);
  EXPECT_EQ(s.interaction.DragState, Linking);
  EXPECT_EQ(s.interaction.DragVertex, 3);
  // The new vertex sits at the clicked model point, without momentum or wheel.
  EXPECT_EQ(s.doc.Vertices[3].X, 300.0f);
  EXPECT_EQ(s.doc.Vertices[3].Y, 150.0f);
  EXPECT_EQ(s.doc.Vertices[3].HasWheel, kFalse);
  EXPECT_SCENE_VALID();

  // A right click ends the chain and keeps the single current vertex.
  click(400, 200, RightButton);
  EXPECT_EQ(s.interaction.DragState, Idle);
  EXPECT_EQ(s.interaction.CurrentVertex, 3);
  EXPECT_EQ(selected(3), kTrue);
  EXPECT_EQ(liveVertices(), 3);
}

TEST_F(MouseTest, RightClickDropsASelectionOfSeveral) {
  const int a = NextVertex(s.doc, {.X = 100, .Y = 100}),
            b = NextVertex(s.doc, {.X = 200, .Y = 100});
  s.interaction.Selected[a] = s.interaction.Selected[b] = kTrue;
  s.interaction.CurrentVertex = static_cast<std::int16_t>(b);
  s.interaction.DragState = Linking;
  click(300, 100, RightButton);
  EXPECT_EQ(s.interaction.DragState, Idle);
  EXPECT_EQ(HowManySelected(s), 0);
  EXPECT_EQ(s.interaction.CurrentVertex, 0);
}

TEST_F(MouseTest, MiddleButtonDoesNothing) {
  click(100, 100);
  const std::string before = digest();
  click(200, 200, MiddleButton);
  EXPECT_EQ(digest(), before);
}

TEST_F(MouseTest, ClickingAVertexAndReleasingStartsAChain) {
  const int a = NextVertex(s.doc, {.X = 100, .Y = 100}),
            b = NextVertex(s.doc, {.X = 200, .Y = 100});
  click(100, 100);
  EXPECT_EQ(s.interaction.DragState, Linking);
  EXPECT_EQ(s.interaction.DragVertex, a);
  EXPECT_EQ(s.interaction.CurrentVertex, a);
  click(200, 100);
  EXPECT_TRUE(linked(a, b));
  EXPECT_EQ(selected(a), kTrue);
  EXPECT_EQ(selected(b), kTrue);
  EXPECT_EQ(s.interaction.CurrentVertex, b);
  EXPECT_EQ(s.interaction.DragVertex, b);
  EXPECT_EQ(s.interaction.DragState, Linking);
  // The chain's own last vertex again makes no link; a vertex already linked makes no
  // second link, but the chain goes on from it.
  click(200, 100);
  click(100, 100);
  EXPECT_EQ(liveLinks(), 1);
  EXPECT_EQ(s.interaction.DragVertex, a);
  EXPECT_SCENE_VALID();
}

TEST_F(MouseTest, PressOnVertexDragsItAndReleaseWithSeveralSelectedGoesIdle) {
  const int a = NextVertex(s.doc, {.X = 100, .Y = 100});
  const int b = NextVertex(s.doc, {.X = 200, .Y = 100});
  const int d = NextVertex(s.doc, {.X = 300, .Y = 100});
  s.interaction.Selected[a] = s.interaction.Selected[b] = kTrue;
  move(200, 100);
  press();
  // A vertex of the selection keeps the others selected.
  EXPECT_EQ(HowManySelected(s), 2);
  EXPECT_EQ(s.interaction.DragState, Dragging);
  EXPECT_EQ(s.interaction.HeldVertex, b);
  move(250, 120, LeftButton);
  EXPECT_EQ(s.doc.Vertices[b].X, 250.0f);
  EXPECT_EQ(s.doc.Vertices[b].Y, 120.0f);
  EXPECT_EQ(s.doc.Vertices[a].X, 100.0f);  // only the pressed vertex moves
  release();
  EXPECT_EQ(s.interaction.DragState, Idle);
  EXPECT_EQ(s.interaction.HeldVertex, 0);
  // A vertex outside the selection drops it.
  move(300, 100);
  press();
  EXPECT_EQ(HowManySelected(s), 1);
  EXPECT_EQ(selected(d), kTrue);
}

TEST_F(MouseTest, ReleaseWithNoVertexSelectedLeavesTheDragAsItIs) {
  NextVertex(s.doc, {.X = 100, .Y = 100});
  move(100, 100);
  press();
  Main_KeyDown(s, c, 46);  // the dragged vertex is deleted while held
  ASSERT_EQ(HowManySelected(s), 0);
  release();
  EXPECT_EQ(s.interaction.DragState, Dragging);
  EXPECT_EQ(s.interaction.HeldVertex, 0);
}

TEST_F(MouseTest, PressUsesTheHoverOfTheLastMove) {
  const int a = NextVertex(s.doc, {.X = 100, .Y = 100});
  move(100, 100);
  Main_MouseDown(s, {.button = LeftButton, .shift = 0, .x = 500, .y = row(300)}, screen());
  EXPECT_EQ(s.interaction.DragState, Dragging);
  EXPECT_EQ(s.interaction.DragVertex, a);
  EXPECT_EQ(liveVertices(), 1);
}

TEST_F(MouseTest, ShiftClickTogglesOnlyTheHoveredVertex) {
  click(100, 100);  // vertex 1, chain from it
  const int b = NextVertex(s.doc, {.X = 200, .Y = 100});
  s.interaction.CurrentVertex = 1;
  click(200, 100, LeftButton, ShiftBit);
  EXPECT_EQ(selected(b), kTrue);
  EXPECT_EQ(s.interaction.CurrentVertex, 1);
  EXPECT_EQ(s.interaction.DragState, Linking);
  EXPECT_EQ(s.interaction.DragVertex, 1);
  EXPECT_EQ(liveLinks(), 0);
  click(200, 100, LeftButton, ShiftBit);
  EXPECT_EQ(selected(b), kFalse);
}

TEST_F(MouseTest, ShiftClickOnEmptySpaceOrAHandleDoesNothing) {
  const int a = NextVertex(s.doc, {.X = 100, .Y = 100}),
            b = NextVertex(s.doc, {.X = 200, .Y = 100});
  ASSERT_TRUE(AddLink(s, a, b));  // handle at (150, 100)
  const std::string before = digest();
  for (const auto& [x, y] : {std::pair{400.0f, 200.0f}, std::pair{150.0f, 100.0f}}) {
    click(x, y, LeftButton, ShiftBit);
    EXPECT_EQ(digest(), before) << x << "," << y;
  }
}

// Ctrl, Alt and any combination other than Shift alone count as no modifier.
TEST_F(MouseTest, ModifiersOtherThanShiftAloneActLikeAPlainClick) {
  auto gesture = [this](int shift) {
    s = Scene{};
    SetViewGeometry(s.view, 640, kHeight);
    NextVertex(s.doc, {.X = 300, .Y = 100});
    click(100, 100, LeftButton, shift);
    click(200, 100, LeftButton, shift);
    click(300, 100, LeftButton, shift);
    return digest();
  };
  const std::string plain = gesture(0);
  for (int shift :
       {int{CtrlBit}, int{AltBit}, CtrlBit | AltBit, ShiftBit | CtrlBit, ShiftBit | AltBit})
    EXPECT_EQ(gesture(shift), plain) << "shift " << shift;
  EXPECT_NE(gesture(ShiftBit), plain);
}

TEST_F(MouseTest, VertexWinsOverHandleAndLowerIndexWinsOverHigher) {
  const int a = NextVertex(s.doc, {.X = 100, .Y = 100}),
            b = NextVertex(s.doc, {.X = 200, .Y = 100});
  ASSERT_TRUE(AddLink(s, a, b));                          // handle at (150, 100)
  const int m = NextVertex(s.doc, {.X = 152, .Y = 100});  // on the handle
  const int n = NextVertex(s.doc, {.X = 156, .Y = 100});  // overlaps m's hit box
  move(150, 100);
  EXPECT_EQ(s.interaction.HoverVertex, m);
  EXPECT_EQ(s.interaction.HoverLink, 0);
  move(154, 100);
  EXPECT_EQ(s.interaction.HoverVertex, m);
  move(159, 100);
  EXPECT_EQ(s.interaction.HoverVertex, n);
  move(150, 100);
  press();
  EXPECT_EQ(s.interaction.DragState, Dragging);
  EXPECT_EQ(s.interaction.DragVertex, m);
  EXPECT_EQ(s.interaction.CurrentLink, 0);
}

struct HitCase {
  float dx, dy;
  bool hit;
};
constexpr HitCase kHitCases[] = {
    {0, 0, true},  {5.99f, 0, true}, {-5.99f, 5.99f, true}, {6, 0, false},     {-6, 0, false},
    {0, 6, false}, {0, -6, false},   {6, 6, false},         {5.5f, -6, false}, {-6.01f, 0, false},
};

TEST_F(MouseTest, HitBoxIsStrictSixPixelsForVerticesAndHandles) {
  const int a = NextVertex(s.doc, {.X = 100, .Y = 100});
  const int b = NextVertex(s.doc, {.X = 300, .Y = 100});
  const int d = NextVertex(s.doc, {.X = 300, .Y = 200});
  ASSERT_TRUE(AddLink(s, b, d));  // handle at (300, 150)
  for (const HitCase& t : kHitCases) {
    move(100 + t.dx, 100 + t.dy);
    EXPECT_EQ(s.interaction.HoverVertex, t.hit ? a : 0) << t.dx << "," << t.dy;
    move(300 + t.dx, 150 + t.dy);
    EXPECT_EQ(s.interaction.HoverLink, t.hit ? 1 : 0) << t.dx << "," << t.dy;
    EXPECT_EQ(s.interaction.HoverVertex, 0);
  }
}

TEST_F(MouseTest, ModelHeightFollowsTheHeightOfMain) {
  // Rows count downward; the floor lies 3 pixels above the bottom edge.
  Main_MouseMove(s, {.button = 0, .shift = 0, .x = 10, .y = 500},
                 ScreenTransform(s.view.camera, 600));
  Main_MouseDown(s, {.button = LeftButton, .shift = 0, .x = 10, .y = 500},
                 ScreenTransform(s.view.camera, 600));
  EXPECT_EQ(s.doc.Vertices[1].Y, 97.0f);
  EXPECT_EQ(s.interaction.MouseY, 500.0f);
}

TEST_F(MouseTest, HandlePressWhileChainingPicksTheLinkAndEndsTheChain) {
  click(100, 100);
  click(200, 100);  // link 1 between vertices 1 and 2, handle at (150, 100)
  click(200, 200);  // vertex 3, chain goes on from it
  const int linksBefore = liveLinks();
  click(150, 100);
  EXPECT_EQ(s.interaction.DragState, LinkPicked);
  EXPECT_EQ(s.interaction.CurrentLink, 1);
  EXPECT_EQ(s.interaction.CurrentVertex, 0);
  EXPECT_EQ(HowManySelected(s), 0);
  EXPECT_EQ(liveLinks(), linksBefore);
  // Empty space keeps the pick; a vertex ends it.
  click(400, 300);
  EXPECT_EQ(s.interaction.DragState, LinkPicked);
  EXPECT_EQ(liveVertices(), 3);
  move(200, 200);
  press();
  EXPECT_EQ(s.interaction.DragState, Dragging);
  EXPECT_EQ(s.interaction.CurrentLink, 0);
  EXPECT_EQ(s.interaction.CurrentVertex, 3);
  EXPECT_SCENE_VALID();
}

TEST_F(MouseTest, SimulateDragHoldsTheVertexAndReleaseSetsReleased) {
  const int a = NextVertex(s.doc, {.X = 100, .Y = 100}),
            b = NextVertex(s.doc, {.X = 200, .Y = 100});
  s.interaction.Selected[b] = kTrue;
  EnterSimulateMode(s, c);
  move(100, 100);
  press();
  EXPECT_EQ(s.interaction.DragState, Dragging);
  EXPECT_EQ(s.interaction.DragVertex, a);
  EXPECT_EQ(s.interaction.HeldVertex, a);
  EXPECT_EQ(s.interaction.CurrentVertex, a);
  EXPECT_EQ(HowManySelected(s), 1);  // selected alone
  move(150, 40, LeftButton);
  EXPECT_EQ(s.doc.Vertices[a].X, 150.0f);
  EXPECT_EQ(s.doc.Vertices[a].Y, 40.0f);
  release();
  EXPECT_EQ(s.interaction.DragState, Idle);
  EXPECT_EQ(s.doc.Vertices[a].Released, kTrue);
  EXPECT_EQ(s.interaction.HeldVertex, 0);
}

TEST_F(MouseTest, SimulatePressOnEmptySpaceOrAHandleHoldsNothing) {
  const int a = NextVertex(s.doc, {.X = 100, .Y = 100}),
            b = NextVertex(s.doc, {.X = 200, .Y = 100});
  ASSERT_TRUE(AddLink(s, a, b));  // handle at (150, 100)
  s.interaction.CurrentVertex = static_cast<std::int16_t>(a);
  EnterSimulateMode(s, c);
  // The tables without the state line: no vertex moves, slot 0 included, and no
  // Released flag is set.
  auto tables = [this] {
    const std::string d = digest();
    return d.substr(d.find('\n'));
  };
  const std::string before = tables();
  for (const auto& [x, y] : {std::pair{400.0f, 200.0f}, std::pair{150.0f, 100.0f}}) {
    move(x, y);
    press();
    EXPECT_EQ(s.interaction.DragState, Dragging);
    EXPECT_EQ(s.interaction.DragVertex, 0);
    EXPECT_EQ(s.interaction.HeldVertex, 0);
    EXPECT_EQ(s.interaction.CurrentVertex, 0);
    EXPECT_EQ(s.interaction.CurrentLink, 0);
    move(300, 250, LeftButton);
    release();
    EXPECT_EQ(s.interaction.DragState, Idle);
    EXPECT_EQ(tables(), before) << x << "," << y;
  }
}

TEST_F(MouseTest, ModeSwitchWhileChainingResumesOnReturn) {
  click(100, 100);
  EnterSimulateMode(s, c);
  EXPECT_EQ(s.interaction.DragState, Linking);
  EnterConstructMode(s, c);
  click(200, 100);
  EXPECT_TRUE(linked(1, 2));
  EXPECT_EQ(s.interaction.DragState, Linking);

  // In Simulate mode the first press starts a drag instead and ends the chain.
  EnterSimulateMode(s, c);
  click(100, 100);
  EXPECT_EQ(s.interaction.DragState, Idle);
  EnterConstructMode(s, c);
  click(300, 100);
  EXPECT_EQ(liveLinks(), 1);
}

// 200 live vertices on a row at the floor; their link handles lie on the same row.
class FullTableTest : public MouseTest {
 protected:
  void fillVertices() {
    for (int i = 1; i <= MaxVertices; ++i)
      NextVertex(s.doc, {.X = static_cast<float>(3 * i), .Y = 0});
  }
};

TEST_F(FullTableTest, ClickInEmptySpaceWithAFullVertexTableChangesNothing) {
  fillVertices();
  // Idle: no vertex, still Idle.
  // The press says so, and the window beeps.
  std::string before = digest();
  EXPECT_TRUE(click(300, 200));
  EXPECT_EQ(digest(), before);
  // Linking: the chain stays as it was, with its vertex current and selected.
  EXPECT_FALSE(click(30, 0));  // a vertex of the row, chain from it
  ASSERT_EQ(s.interaction.DragState, Linking);
  ASSERT_TRUE(validIndex(s.interaction.DragVertex));
  before = digest();
  EXPECT_TRUE(click(300, 200));
  EXPECT_EQ(digest(), before);
  EXPECT_EQ(s.doc.Links[0].InUse, kFalse);
  EXPECT_SCENE_VALID();
}

TEST_F(FullTableTest, ClickWithAFullLinkTableMakesAVertexButNoLink) {
  for (int i = 1; i <= 21; ++i) NextVertex(s.doc, {.X = static_cast<float>(10 * i), .Y = 0});
  for (int a = 1; a <= 21 && liveLinks() < MaxLinks; ++a)
    for (int b = a + 1; b <= 21 && liveLinks() < MaxLinks; ++b) ASSERT_TRUE(AddLink(s, a, b));
  ASSERT_EQ(liveLinks(), MaxLinks);
  click(210, 0);  // vertex 21, chain from it
  click(300, 200);
  EXPECT_EQ(liveVertices(), 22);
  EXPECT_EQ(liveLinks(), MaxLinks);
  EXPECT_EQ(s.interaction.DragVertex, 22);
  EXPECT_EQ(s.interaction.DragState, Linking);
  click(400, 200);
  EXPECT_EQ(liveLinks(), MaxLinks);
  EXPECT_EQ(s.interaction.DragVertex, 23);
  EXPECT_SCENE_VALID();
}

TEST_F(MouseTest, DeleteKeyDuringAChainLeavesNoLinkToAFreedVertex) {
  click(100, 100);
  click(200, 100);
  click(300, 100);                        // chain 1-2-3, vertex 3 current
  click(100, 100, LeftButton, ShiftBit);  // vertex 1 joins the selection
  Main_KeyDown(s, c, 46);                 // frees 1 and 3 with both links
  ASSERT_EQ(s.doc.Vertices[1].InUse, kFalse);
  ASSERT_EQ(s.doc.Vertices[3].InUse, kFalse);
  ASSERT_EQ(liveLinks(), 0);
  // A press without a move still finds vertex 1 as the last hover; it is gone, so the
  // press lands in empty space: a new vertex in slot 1, and no link to the freed end of
  // the chain.
  press();
  release();
  EXPECT_SCENE_VALID();
  EXPECT_EQ(s.doc.Vertices[1].InUse, kTrue);
  EXPECT_EQ(liveLinks(), 0);
  EXPECT_EQ(s.interaction.DragVertex, 1);
  // The chain goes on from the new vertex.
  click(400, 100);
  EXPECT_SCENE_VALID();
  EXPECT_TRUE(linked(1, 3));
  EXPECT_EQ(liveLinks(), 1);
}

TEST_F(MouseTest, OnlyTheDeleteKeyActs) {
  click(100, 100);
  const std::string before = digest();
  for (int key : {8, 45, 47, 68}) Main_KeyDown(s, c, key);
  EXPECT_EQ(digest(), before);
  EXPECT_EQ(c.focusDummyCount, 0);
  Main_KeyDown(s, c, 46);
  EXPECT_EQ(liveVertices(), 0);
}

}  // namespace
}  // namespace velk::test
