// Operations on the multi-selection as a whole: select all or by a box, copy and paste a
// part, delete, flip, rotate, nudge, and the grid's snapping.
#include "editor/edit_ops.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>

#include "editor_fixture.h"

namespace velk::test {
namespace {

// Runs each operation on a hand-built scene and checks the document and the selection it leaves.
// Vertices are placed in chosen slots, often with gaps or stale flags, because the operations work
// by slot order and must skip free slots. Copy produces a separate Document with its own slot
// numbers, and paste maps such a part into the free slots of a scene. Flips and rotations work
// about the centre of the selection's bounding box, so their expected values are derived from that
// box. Link rest lengths are expected to survive all of these moves.
class EditOpsTest : public EditorTest {
 protected:
  // Counts a flag only when its slot is live, so a stale flag on a free slot does not show up here
  // and has to be checked directly.
  std::set<int> selection() const {
    std::set<int> out;
    for (int i = 1; i <= MaxVertices; ++i)
      if (s.interaction.Selected[i] == kTrue && s.doc.Vertices[i].InUse == kTrue) out.insert(i);
    return out;
  }
  // Only raises flags: earlier ones stay, and CurrentVertex is left alone, so tests that depend on
  // it set it themselves.
  void select(std::initializer_list<int> slots) {
    for (int i : slots) s.interaction.Selected[i] = kTrue;
  }
  // Bit-for-bit comparison of a float, so that -0 and 0 count as different.
  static bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
};

TEST_F(EditOpsTest, SelectAllSelectsEveryLiveVertexAndEndsTheChain) {
  NextVertex(s.doc, {.X = 10, .Y = 10});
  NextVertex(s.doc, {.X = 20, .Y = 10});
  // Leaves slots 3 to 6 free, so the scan has to pass a gap to reach slot 7.
  VertexAt(s.doc, 7, {.X = 30, .Y = 10});
  s.interaction.Selected[5] = kFalse;  // a free slot stays out of it
  s.interaction.DragState = Linking;
  s.interaction.DragVertex = 1;
  EXPECT_EQ(SelectAll(s), 3);
  EXPECT_EQ(selection(), (std::set<int>{1, 2, 7}));
  EXPECT_EQ(s.interaction.Selected[5], kFalse);
  // The last live slot becomes the current vertex.
  EXPECT_EQ(s.interaction.CurrentVertex, 7);
  EXPECT_EQ(s.interaction.DragState, Idle);
  EXPECT_SCENE_VALID();

  Scene empty;
  EXPECT_EQ(SelectAll(empty), 0);
  EXPECT_EQ(empty.interaction.CurrentVertex, 0);
}

TEST_F(EditOpsTest, ABoxSelectsTheVerticesInsideItsEdgesIncluded) {
  // A row of vertices at X = 10, 20, ..., 50, all at Y = 100, and one at (30, 150).
  for (int x = 10; x <= 50; x += 10) NextVertex(s.doc, {.X = float(x), .Y = 100});
  NextVertex(s.doc, {.X = 30, .Y = 150});
  // The two corners of the box, the slots expected inside it, and the vertex expected to be
  // current afterwards.
  struct Case {
    float x0, y0, x1, y1;
    std::set<int> inside;
    int current;
  };
  // Slots 1 to 5 are the row from left to right and slot 6 is the vertex above it. The current
  // vertex is the highest slot inside: X from 15 to 35 takes in 20 and 30, which are slots 2 and
  // 3, so 3 is current.
  const Case cases[] = {
      {15, 90, 35, 110, {2, 3}, 3},      // corners in any order
      {35, 110, 15, 90, {2, 3}, 3},      //
      {20, 100, 40, 100, {2, 3, 4}, 4},  // a line of height 0 on the vertices: edges count
      {0, 0, 100, 200, {1, 2, 3, 4, 5, 6}, 6},
      {25, 120, 35, 160, {6}, 6},
      {60, 0, 90, 300, {}, 0},  // nothing inside: nothing changes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1);
    // Also sets CurrentVertex to 0, which is why the box with nothing inside expects 0.
    ClearMultiSelect(s.interaction);
    EXPECT_EQ(SelectInBox(s, c.x0, c.y0, c.x1, c.y1), static_cast<int>(c.inside.size()));
    EXPECT_EQ(selection(), c.inside);
    EXPECT_EQ(s.interaction.CurrentVertex, c.current);
  }
  // The vertices already selected stay selected.
  ClearMultiSelect(s.interaction);
  s.interaction.Selected[1] = kTrue;
  // This box holds only the vertex at X = 50, slot 5. Slot 1 lies outside it and stays selected
  // from before.
  SelectInBox(s, 45, 95, 55, 105);
  EXPECT_EQ(selection(), (std::set<int>{1, 5}));
  EXPECT_EQ(s.interaction.CurrentVertex, 5);
}

TEST_F(EditOpsTest, CopyTakesTheSelectionAndTheLinksAmongIt) {
  s.doc.settings.Gravity = 0.25f;
  s.doc.EditMode = SimulateMode;
  VertexAt(s.doc, 2, {.X = 10, .Y = 20, .MomentX = 1.5, .Radius = 12, .phase = 3});
  VertexAt(s.doc, 5, {.X = 30, .Y = 40});
  VertexAt(s.doc, 7, {.X = 50, .Y = 60, .MomentC = -2});
  VertexAt(s.doc, 9, {.X = 70, .Y = 80});              // not selected
  LinkAt(s.doc, 1, {.id1 = 5, .id2 = 9, .Leng = 11});  // one end outside: left out
  LinkAt(s.doc, 3, {.id1 = 7, .id2 = 2, .Leng = 12, .Tens = 0.3f, .stren = 20, .phase = 2});
  LinkAt(s.doc, 4, {.id1 = 2, .id2 = 5, .Leng = 13, .timing = 90, .pspan = 15, .pushr = 1.25f});
  select({2, 5, 7});
  s.interaction.Selected[11] = kTrue;  // a stale flag on a free slot
  const Document part = CopySelection(s);

  // The part has to be a valid document by itself, so no link in it may keep an end number from
  // the scene.
  EXPECT_EQ(validateDocument(part), "");
  EXPECT_EQ(part.settings.Gravity, 0.25f);
  EXPECT_EQ(part.EditMode, SimulateMode);
  // Entry i is the scene slot that part slot i was copied from. Entry 0 is padding, as slots are
  // counted from 1.
  const int fromSlot[] = {0, 2, 5, 7};
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    const Vertex &p = part.Vertices[i], &v = s.doc.Vertices[fromSlot[i]];
    EXPECT_EQ(p.InUse, kTrue);
    EXPECT_EQ(p.X, v.X);
    EXPECT_EQ(p.Y, v.Y);
    EXPECT_EQ(p.MomentX, v.MomentX);
    EXPECT_EQ(p.MomentC, v.MomentC);
    EXPECT_EQ(p.Radius, v.Radius);
    EXPECT_EQ(p.phase, v.phase);
  }
  EXPECT_EQ(part.Vertices[4].InUse, kFalse);
  // Links in slot order, their ends in the part's slots, every other field kept.
  ASSERT_EQ(part.Links[1].InUse, kTrue);
  // Scene link 3 joined 7 and 2. These are the third and first selected vertices, so the ends
  // become 3 and 1. It takes link slot 1 because scene link 1 was left out.
  EXPECT_EQ(part.Links[1].id1, 3);
  EXPECT_EQ(part.Links[1].id2, 1);
  EXPECT_EQ(part.Links[1].Leng, 12.0f);
  EXPECT_EQ(part.Links[1].stren, 20.0f);
  EXPECT_EQ(part.Links[1].phase, 2);
  ASSERT_EQ(part.Links[2].InUse, kTrue);
  // Scene link 4 joined 2 and 5, which became part slots 1 and 2.
  EXPECT_EQ(part.Links[2].id1, 1);
  EXPECT_EQ(part.Links[2].id2, 2);
  EXPECT_EQ(part.Links[2].timing, 90);
  EXPECT_EQ(part.Links[2].pspan, 15);
  EXPECT_EQ(part.Links[2].pushr, 1.25f);
  EXPECT_EQ(part.Links[3].InUse, kFalse);
}

TEST_F(EditOpsTest, APasteTakesTheLowestFreeSlotsMovedAndSelected) {
  NextVertex(s.doc, {.X = 100, .Y = 100});
  VertexAt(s.doc, 3, {.X = 200, .Y = 100});  // slot 2 is free
  s.interaction.Selected[1] = kTrue;
  // Gives the count a known start: 2 plus the three pasted vertices is the 5 expected below.
  s.doc.VertexCount = 2;
  s.interaction.DragState = Linking;
  Document part;
  VertexAt(part, 1, {.X = 10.5f, .Y = 20, .MomentY = -3, .Radius = 8, .heading = 45, .phase = 4});
  VertexAt(part, 2, {.X = 30, .Y = 40});
  // Slot 3 of the part is empty. The gap is not carried over: this vertex goes to the third free
  // slot of the scene, 5.
  VertexAt(part, 4, {.X = 50, .Y = 60});
  LinkAt(part, 1, {.id1 = 1, .id2 = 4, .Leng = 77, .Tens = 0.2f, .stren = 9, .lastlen = 3});
  LinkAt(part, 2, {.id1 = 2, .id2 = 9, .Leng = 5});  // an end that is no vertex of the part

  const PasteOutcome out = PastePart(s, part, 20, 20);
  EXPECT_TRUE(out.pasted);
  EXPECT_EQ(out.vertices, 3);
  // The second link of the part is dropped because its end 9 is not live, and the paste still
  // succeeds.
  EXPECT_EQ(out.links, 1);
  EXPECT_SCENE_VALID();
  // Slots 2, 4 and 5, in the part's order.
  EXPECT_EQ(selection(), (std::set<int>{2, 4, 5}));
  EXPECT_EQ(s.interaction.CurrentVertex, 5);
  EXPECT_EQ(s.interaction.DragState, Idle);
  EXPECT_EQ(s.doc.VertexCount, 5);
  // 10.5 + 20: the fraction is kept, with no rounding to whole pixels.
  EXPECT_EQ(s.doc.Vertices[2].X, 30.5f);
  EXPECT_EQ(s.doc.Vertices[2].Y, 40.0f);
  EXPECT_EQ(s.doc.Vertices[2].MomentY, -3.0);
  EXPECT_EQ(s.doc.Vertices[2].HasWheel, kTrue);
  EXPECT_EQ(s.doc.Vertices[2].Radius, 8);
  EXPECT_EQ(s.doc.Vertices[2].heading, 0.0f);  // a placed wheel starts at angle 0
  EXPECT_EQ(s.doc.Vertices[2].phase, 4);
  EXPECT_EQ(s.doc.Vertices[4].X, 50.0f);
  EXPECT_EQ(s.doc.Vertices[5].Y, 80.0f);
  EXPECT_EQ(liveLinks(), 1);
  const Link& l = s.doc.Links[1];
  // Part slots 1 and 4 went to scene slots 2 and 5, and the link's ends follow them.
  EXPECT_EQ(l.id1, 2);
  EXPECT_EQ(l.id2, 5);
  EXPECT_EQ(l.Leng, 77.0f);  // kept, not the present distance
  EXPECT_EQ(l.Tens, 0.2f);
  EXPECT_EQ(l.stren, 9.0f);
  EXPECT_EQ(l.lastlen, 3.0f);
  EXPECT_EQ(l.phase, 0);
}

// A part's blocks come after the scene's, moved as its vertices are, in 32 bits.
TEST_F(EditOpsTest, APastedPartBringsItsBlocksMoved) {
  s.doc.Blocks.add({.X = 1, .Y = 2, .W = 3, .H = 4});
  Document part;
  VertexAt(part, 1, {.X = 10, .Y = 20});
  part.Blocks.add({.X = 0.1f, .Y = -5, .W = 7, .H = 8});
  part.Blocks.add({.X = 1e9f, .Y = 0, .W = 1, .H = 1});
  ASSERT_TRUE(PastePart(s, part, 20, 20).pasted);
  ASSERT_EQ(s.doc.Blocks.size(), 3);
  EXPECT_EQ(s.doc.Blocks[0].X, 1.0f);
  // The expected value is the same float sum, rounding included, so the comparison can be exact.
  EXPECT_EQ(s.doc.Blocks[1].X, 0.1f + 20.0f);
  EXPECT_EQ(s.doc.Blocks[1].Y, 15.0f);
  EXPECT_EQ(s.doc.Blocks[1].W, 7.0f);
  EXPECT_EQ(s.doc.Blocks[1].H, 8.0f);
  // Neighbouring floats near 1e9 are 64 apart, so adding 20 rounds back to 1e9.
  EXPECT_EQ(s.doc.Blocks[2].X, 1e9f + 20.0f);
  EXPECT_EQ(part.Blocks.size(), 2);  // the part is left as it was
}

TEST_F(EditOpsTest, APasteBeyondTheFreeSlotsChangesNothing) {
  // How full the scene is, how large the part is, and whether the paste should go through. The
  // block counts default to 0, so the rows about vertices and links leave them out.
  struct Case {
    const char* name;
    int liveVertices, liveLinks;  // in the scene before
    int partVertices, partLinks;
    bool pasted;
    int sceneBlocks = 0, partBlocks = 0;
  };
  // Each limit is tried at the last size that fits and one beyond: 197 + 3 vertices fill the 200
  // slots and 198 + 3 do not, and 198 + 2 links fit where 199 + 2 do not. One table being too full
  // refuses the whole paste, even with room in the others. An empty part also counts as not
  // pasted.
  const Case cases[] = {
      {"vertices just fit", 197, 0, 3, 2, true},
      {"one vertex too many", 198, 0, 3, 2, false},
      {"links just fit", 10, 198, 3, 2, true},
      {"one link too many", 10, 199, 3, 2, false},
      {"full table", 200, 0, 1, 0, false},
      {"empty part", 0, 0, 0, 0, false},
      {"blocks just fit", 10, 0, 3, 2, true, MaxBlocks - 2, 2},
      {"one block too many", 10, 0, 3, 2, false, MaxBlocks - 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene scene;
    for (int i = 1; i <= c.liveVertices; ++i) VertexAt(scene.doc, i, {.X = float(i), .Y = 5});
    // Every link joins vertices 1 and 2, since only the number of used slots matters. The rows
    // with scene links have ten vertices, so both ends exist.
    for (int k = 1; k <= c.liveLinks; ++k) LinkAt(scene.doc, k, {.id1 = 1, .id2 = 2, .Leng = 1});
    Document part;
    for (int i = 1; i <= c.partVertices; ++i) VertexAt(part, i, {.X = float(i), .Y = 1});
    // A chain from k to k + 1. Two links need three vertices, which the rows with links provide,
    // so none is dropped for a missing end.
    for (int k = 1; k <= c.partLinks; ++k) LinkAt(part, k, {.id1 = k, .id2 = k + 1, .Leng = 2});
    for (int b = 0; b < c.sceneBlocks; ++b) scene.doc.Blocks.add({.X = float(b), .W = 1, .H = 1});
    for (int b = 0; b < c.partBlocks; ++b) part.Blocks.add({.X = float(b), .W = 1, .H = 1});
    const Scene before = scene;
    const PasteOutcome out = PastePart(scene, part, 20, 20);
    EXPECT_EQ(out.pasted, c.pasted);
    // The free counts are those from before the paste and are reported on success and refusal
    // alike: with 197 live vertices it is 3, even though the paste then uses them up.
    EXPECT_EQ(out.freeVertices, 200 - c.liveVertices);
    EXPECT_EQ(out.freeLinks, 200 - c.liveLinks);
    if (!c.pasted) {
      EXPECT_TRUE(scene.doc == before.doc);
      // A refusal must leave the selection alone as well as the document.
      EXPECT_EQ(scene.interaction.Selected, before.interaction.Selected);
    } else {
      EXPECT_EQ(HowManySelected(scene), c.partVertices);
    }
  }
}

TEST_F(EditOpsTest, DeleteSelectionFreesTheVerticesWithTheirLinks) {
  const int a = NextVertex(s.doc, {.X = 10, .Y = 10}), b = NextVertex(s.doc, {.X = 20, .Y = 10});
  const int c2 = NextVertex(s.doc, {.X = 30, .Y = 10}), d = NextVertex(s.doc, {.X = 40, .Y = 10});
  // A chain a-b-c2-d. Deleting a and b takes link 1, which has both ends deleted, and link 2,
  // which has one, while link 3 stays.
  LinkAt(s.doc, 1, {.id1 = a, .id2 = b});
  LinkAt(s.doc, 2, {.id1 = b, .id2 = c2});
  LinkAt(s.doc, 3, {.id1 = c2, .id2 = d});
  select({a, b});
  // Makes a vertex that is about to be deleted the current one, so that the check for 0 below
  // means something.
  s.interaction.CurrentVertex = static_cast<std::int16_t>(b);
  s.interaction.DragState = Linking;
  // The result counts vertices, not the links freed with them.
  EXPECT_EQ(DeleteSelection(s), 2);
  EXPECT_EQ(liveVertices(), 2);
  EXPECT_EQ(s.doc.Links[1].InUse, kFalse);
  EXPECT_EQ(s.doc.Links[2].InUse, kFalse);
  EXPECT_EQ(s.doc.Links[3].InUse, kTrue);
  EXPECT_EQ(HowManySelected(s), 0);
  EXPECT_EQ(s.interaction.CurrentVertex, 0);
  EXPECT_EQ(s.interaction.DragState, Idle);
  EXPECT_SCENE_VALID();
}

TEST_F(EditOpsTest, FlipsMirrorAboutTheBoxCentreAndTwiceGiveBackEveryBit) {
  // A leg: hip, knee and foot, with a wheel on the foot, and an unselected body vertex.
  const int hip = NextVertex(s.doc, {.X = 100, .Y = 120, .MomentX = 0.5, .MomentY = -1});
  const int knee = NextVertex(s.doc, {.X = 130, .Y = 70});
  const int foot =
      NextVertex(s.doc, {.X = 107, .Y = 13, .MomentC = 3, .Radius = 10, .heading = 30});
  const int body = NextVertex(s.doc, {.X = 300, .Y = 200});
  LinkAt(s.doc, 1, {.id1 = hip, .id2 = knee, .Leng = 58.3f});
  LinkAt(s.doc, 2, {.id1 = knee, .id2 = foot, .Leng = 61.1f});
  // Joins a selected vertex to an unselected one, so a flip changes the distance between its ends
  // while Leng must stay.
  LinkAt(s.doc, 3, {.id1 = hip, .id2 = body, .Leng = 222.2f});
  select({hip, knee, foot});
  const Scene start = s;

  // Expected values after one flip. The moment is checked on the hip and the heading on the foot,
  // the vertex with the wheel.
  struct Case {
    FlipAxis axis;
    float hip[2], knee[2], foot[2];  // mirrored positions
    double hipMoment[2];
    float footHeading;
  };
  // Box X 100..130 (2m = 230), Y 13..120 (2m = 133).
  const Case cases[] = {
      {FlipAxis::Horizontal, {130, 120}, {100, 70}, {123, 13}, {-0.5, -1}, 330},
      {FlipAxis::Vertical, {100, 13}, {130, 63}, {107, 120}, {0.5, 1}, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.axis == FlipAxis::Horizontal ? "horizontal" : "vertical");
    // Each axis starts again from the unflipped scene, so the cases do not build on each other.
    s = start;
    FlipSelection(s, c.axis);
    EXPECT_EQ(s.doc.Vertices[hip].X, c.hip[0]);
    EXPECT_EQ(s.doc.Vertices[hip].Y, c.hip[1]);
    EXPECT_EQ(s.doc.Vertices[knee].X, c.knee[0]);
    EXPECT_EQ(s.doc.Vertices[knee].Y, c.knee[1]);
    EXPECT_EQ(s.doc.Vertices[foot].X, c.foot[0]);
    EXPECT_EQ(s.doc.Vertices[foot].Y, c.foot[1]);
    EXPECT_EQ(s.doc.Vertices[hip].MomentX, c.hipMoment[0]);
    EXPECT_EQ(s.doc.Vertices[hip].MomentY, c.hipMoment[1]);
    EXPECT_EQ(s.doc.Vertices[foot].MomentC, -3.0);  // the wheel turns the other way
    EXPECT_EQ(s.doc.Vertices[foot].heading, c.footHeading);
    EXPECT_EQ(s.doc.Vertices[body].X, 300.0f);  // not selected: unmoved
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(s.doc.Links[k].Leng, start.doc.Links[k].Leng);
    // A second flip about the same centre undoes the first, as 2m - (2m - x) = x. That needs the
    // mirrored box to have the same centre as the old one.
    FlipSelection(s, c.axis);
    for (int i = 1; i <= 4; ++i) {
      EXPECT_TRUE(sameBits(s.doc.Vertices[i].X, start.doc.Vertices[i].X)) << i;
      EXPECT_TRUE(sameBits(s.doc.Vertices[i].Y, start.doc.Vertices[i].Y)) << i;
      EXPECT_TRUE(sameBits(s.doc.Vertices[i].heading, start.doc.Vertices[i].heading)) << i;
    }
    // Also covers the fields not compared bit by bit above, such as the moments and the links.
    EXPECT_TRUE(s.doc == start.doc);
  }
}

TEST_F(EditOpsTest, RotationsTurnAboutTheBoxCentreInWholePixels) {
  // A square of side 40 centred on (100, 100) and a vertex off to the side.
  const int a = NextVertex(s.doc, {.X = 80, .Y = 80, .MomentX = 2});
  const int b = NextVertex(s.doc, {.X = 120, .Y = 80, .heading = 350});
  const int c2 = NextVertex(s.doc, {.X = 120, .Y = 120});
  const int d = NextVertex(s.doc, {.X = 80, .Y = 120});
  const int other = NextVertex(s.doc, {.X = 10, .Y = 10});
  LinkAt(s.doc, 1, {.id1 = a, .id2 = b, .Leng = 40});
  // The box is 80 to 120 both ways, so the centre is (100, 100). The vertex at (10, 10) is not
  // selected and must not pull it away.
  select({a, b, c2, d});
  // A quarter turn to the left (counter-clockwise): each corner goes to the next.
  RotateSelection(s, 90);
  // A quarter turn takes an offset (dx, dy) from the centre to (-dy, dx): a goes from (-20, -20)
  // to (20, -20), which is (120, 80).
  EXPECT_EQ(s.doc.Vertices[a].X, 120.0f);
  EXPECT_EQ(s.doc.Vertices[a].Y, 80.0f);
  EXPECT_EQ(s.doc.Vertices[b].X, 120.0f);
  EXPECT_EQ(s.doc.Vertices[b].Y, 120.0f);
  EXPECT_EQ(s.doc.Vertices[d].X, 80.0f);
  EXPECT_EQ(s.doc.Vertices[d].Y, 80.0f);
  // The moments are not rounded as the positions are, so the tiny error of a floating-point cosine
  // of 90 degrees can remain and needs a tolerance.
  EXPECT_NEAR(s.doc.Vertices[a].MomentX, 0.0, 1e-12);  // rightwards becomes upwards
  EXPECT_NEAR(s.doc.Vertices[a].MomentY, 2.0, 1e-12);
  EXPECT_EQ(s.doc.Vertices[b].heading, 80.0f);  // 350 + 90, within 0..360
  EXPECT_EQ(s.doc.Vertices[other].X, 10.0f);
  EXPECT_EQ(s.doc.Links[1].Leng, 40.0f);

  // Fifteen degrees to the right: whole pixels, each corner at its turned place.
  Scene turned = s;
  // Works on a copy, because s supplies the starting angles below.
  RotateSelection(turned, -15);
  // The distance from the centre to a corner, about 28.28.
  const double r = std::sqrt(2.0) * 20;
  for (int i : {a, b, c2, d}) {
    const Vertex& v = turned.doc.Vertices[i];
    EXPECT_EQ(v.X, std::nearbyint(v.X));
    EXPECT_EQ(v.Y, std::nearbyint(v.Y));
    const double was = std::atan2(s.doc.Vertices[i].Y - 100.0, s.doc.Vertices[i].X - 100.0);
    // pi / 12 is 15 degrees, subtracted for a turn to the right. Rounding to a whole pixel moves a
    // coordinate by at most 0.5, hence the tolerance. The corner at (120, 120) goes from 45 to 30
    // degrees, about (124.49, 114.14), and lands on (124, 114).
    EXPECT_NEAR(v.X, 100 + r * std::cos(was - std::numbers::pi / 12), 0.5);
    EXPECT_NEAR(v.Y, 100 + r * std::sin(was - std::numbers::pi / 12), 0.5);
  }
  // Nothing selected: nothing moves.
  ClearMultiSelect(s.interaction);
  const Document before = s.doc;
  // With no vertices selected there is no box to take a centre from, so both calls must leave the
  // document as it is.
  RotateSelection(s, 15);
  FlipSelection(s, FlipAxis::Horizontal);
  EXPECT_TRUE(s.doc == before);
}

TEST_F(EditOpsTest, NudgesMoveOnlyTheSelection) {
  const int a = NextVertex(s.doc, {.X = 10, .Y = 10}), b = NextVertex(s.doc, {.X = 20.5f, .Y = 30});
  NextVertex(s.doc, {.X = 50, .Y = 50});
  select({a, b});
  NudgeSelection(s, -10, 1);
  EXPECT_EQ(s.doc.Vertices[a].X, 0.0f);
  EXPECT_EQ(s.doc.Vertices[a].Y, 11.0f);
  // 20.5 - 10: a nudge keeps the fraction and does not snap.
  EXPECT_EQ(s.doc.Vertices[b].X, 10.5f);
  EXPECT_EQ(s.doc.Vertices[b].Y, 31.0f);
  EXPECT_EQ(s.doc.Vertices[3].X, 50.0f);
  EXPECT_EQ(s.doc.Vertices[3].Y, 50.0f);
}

TEST(SnapToGrid, NearestMultipleHalvesToEven) {
  struct Case {
    float v, grid, snapped;
  };
  // 105 is 10.5 steps and goes to the even 10, giving 100, while 115 is 11.5 steps and goes to 12,
  // giving 120. A grid of 0 or below returns the value unchanged.
  const Case cases[] = {
      {103, 10, 100}, {197, 10, 200}, {105, 10, 100},    {115, 10, 120},      {-7, 10, -10},
      {-3, 10, 0},    {0.2f, 10, 0},  {42.5f, 0, 42.5f}, {42.5f, -10, 42.5f}, {12, 5, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.v << " on " << c.grid);
    const float got = SnapToGrid(c.v, c.grid);
    EXPECT_EQ(got, c.snapped);
    // EXPECT_EQ takes -0 and 0 as equal, so the sign needs a test of its own. The case of -3 on 10
    // is where it matters: -0.3 steps round to a negative zero.
    EXPECT_FALSE(std::signbit(got) && got == 0) << "a negative zero";
  }
}

}  // namespace
}  // namespace velk::test
