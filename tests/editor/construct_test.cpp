// The editing primitives: slot allocation, link refusals, deletion and the selection.
#include "core/construct.h"

#include <gtest/gtest.h>

#include "editor_fixture.h"

namespace velk::test {
namespace {

// Checks the calls that add, link, delete and select objects, by building small scenes and reading
// the tables back by slot number. Tests start from the fixture's empty scene, so a row of n
// vertices fills slots 1 to n and literals such as 4 name known vertices. Refusals are checked by
// comparing digest() text from before and after the call. AddLink goes through the scene, while
// addLink2 writes to the document with fixed spring values, which lets the tests contrast the
// rules of the two.
class ConstructTest : public EditorTest {
 protected:
  // Vertices 1..n on a row, each selected and the last current, as AddVertex leaves them.
  void addRow(int n) {
    // Needs an empty vertex table, since vertex i must land in slot i. A failed ASSERT_EQ leaves
    // only this helper, and the calling test carries on.
    for (int i = 1; i <= n; ++i) ASSERT_EQ(AddVertex(s, {.X = 10.0f * i, .Y = 50}), i);
  }
  bool addLink2(int a, int b) {
    return AddLink2(s.doc, {.id1 = a,
                            .id2 = b,
                            .Leng = 10,
                            .Tens = 0.5f,
                            .timing = 100,
                            .pspan = 20,
                            .stren = 3,
                            .phase = 2});
  }
};

TEST_F(ConstructTest, NewObjectsTakeTheLowestFreeSlot) {
  addRow(5);
  DeleteVertex(s.doc, 2);
  EXPECT_EQ(AddVertex(s, {.X = 1, .Y = 2}), 2);
  EXPECT_EQ(s.interaction.CurrentVertex, 2);
  // Slots 1 to 5 are in use again, so the next free one is 6.
  EXPECT_EQ(AddVertex(s, {.X = 1, .Y = 2}), 6);
  // VertexCount counts additions and never drops.
  EXPECT_EQ(s.doc.VertexCount, 7);
  for (int i = 1; i <= 6; ++i) DeleteVertex(s.doc, i);
  EXPECT_EQ(s.doc.VertexCount, 7);
}

TEST_F(ConstructTest, VerticesAddedInARowAreAllSelectedAndTheLastIsCurrent) {
  addRow(2);
  EXPECT_EQ(HowManySelected(s), 2);
  EXPECT_EQ(s.interaction.CurrentVertex, 2);
}

struct RadiusCase {
  std::int16_t radius;
  Flag hasWheel;
  std::int16_t stored;
};
// A negative radius is stored as 0, not as given.
constexpr RadiusCase kRadiusCases[] = {{0, kFalse, 0}, {-4, kFalse, 0}, {12, kTrue, 12}};

TEST_F(ConstructTest, AVertexGetsAWheelOnlyForAPositiveRadius) {
  for (const RadiusCase& t : kRadiusCases) {
    const int i = AddVertex(s, {.X = 0, .Y = 0, .Radius = t.radius});
    EXPECT_EQ(s.doc.Vertices[i].HasWheel, t.hasWheel) << t.radius;
    EXPECT_EQ(s.doc.Vertices[i].Radius, t.stored) << t.radius;
    EXPECT_EQ(s.doc.Vertices[i].heading, 0.0f);
  }
}

TEST_F(ConstructTest, AddLinkRefusesSelfLinksDuplicatesAndEndsOutsideTheTable) {
  addRow(7);
  ASSERT_TRUE(AddLink(s, 3, 7));
  const std::string before = digest();
  struct Refused {
    int a, b;
  };
  // In order: a self link, the existing pair, the same pair reversed, slot 0, one past the last
  // slot (200), and a negative slot.
  for (const Refused& t : {Refused{5, 5}, Refused{3, 7}, Refused{7, 3}, Refused{0, 3},
                           Refused{3, 201}, Refused{-1, 2}})
    EXPECT_FALSE(AddLink(s, t.a, t.b)) << t.a << "-" << t.b;
  EXPECT_EQ(digest(), before);
  // The loader's form makes no duplicate test.
  EXPECT_TRUE(addLink2(3, 7));
  EXPECT_EQ(liveLinks(), 2);
  EXPECT_SCENE_VALID();
}

TEST_F(ConstructTest, AFreedLinkIsNotADuplicateAndItsSlotIsReused) {
  addRow(7);
  ASSERT_TRUE(AddLink(s, 3, 7));
  ASSERT_TRUE(AddLink(s, 1, 2));
  // Only the flag is cleared, so slot 1 still holds ends 3 and 7. The duplicate test must
  // therefore look at InUse as well as the ends.
  s.doc.Links[1].InUse = kFalse;
  EXPECT_TRUE(AddLink(s, 7, 3));
  EXPECT_EQ(s.doc.Links[1].InUse, kTrue);
  EXPECT_EQ(s.doc.Links[1].id1, 7);
}

TEST_F(ConstructTest, AddLinkMakesARelaxedSpringWithTheEditorDefaults) {
  AddVertex(s, {.X = 0, .Y = 0});
  // Offsets of 30 and 40 give a distance of exactly 50, the expected rest length, and a midpoint
  // of (15, 20) for the handle.
  AddVertex(s, {.X = 30, .Y = 40});
  s.doc.settings.DefaultTension = 0.6f;
  s.interaction.CurrentPhase = 3;
  ASSERT_TRUE(AddLink(s, 1, 2));
  const Link& l = s.doc.Links[1];
  EXPECT_EQ(l.Leng, 50.0f);
  EXPECT_EQ(l.Tens, 0.6f);
  EXPECT_EQ(l.timing, 180);
  EXPECT_EQ(l.pspan, 40);
  EXPECT_EQ(l.stren, 0.0f);
  EXPECT_EQ(l.phase, 3);
  EXPECT_EQ(s.handles[1].X, 15.0f);
  EXPECT_EQ(s.handles[1].Y, 20.0f);
}

TEST_F(ConstructTest, DeleteVertexFreesItsLinksAndKeepsItsSelection) {
  addRow(6);
  ASSERT_TRUE(AddLink(s, 4, 1));
  ASSERT_TRUE(AddLink(s, 2, 4));
  ASSERT_TRUE(AddLink(s, 2, 3));
  const int selectedBefore = HowManySelected(s);
  EXPECT_TRUE(DeleteVertex(s.doc, 4));
  EXPECT_EQ(s.doc.Links[1].InUse, kFalse);
  EXPECT_EQ(s.doc.Links[2].InUse, kFalse);
  EXPECT_EQ(s.doc.Links[3].InUse, kTrue);
  EXPECT_EQ(s.doc.Vertices[4].InUse, kFalse);
  // DeleteVertex receives only the document, so it cannot reach the selection flags.
  EXPECT_EQ(s.interaction.Selected[4], kTrue);
  // A stale flag on a free slot is not counted.
  EXPECT_EQ(HowManySelected(s), selectedBefore - 1);
  EXPECT_EQ(s.interaction.CurrentVertex, 6);
  EXPECT_SCENE_VALID();
}

TEST_F(ConstructTest, ClearMultiSelectKeepsTheCurrentLink) {
  addRow(3);
  // No link exists here; only the stored number matters.
  s.interaction.CurrentLink = 2;
  ClearMultiSelect(s.interaction);
  EXPECT_EQ(HowManySelected(s), 0);
  EXPECT_EQ(s.interaction.CurrentVertex, 0);
  EXPECT_EQ(s.interaction.CurrentLink, 2);
}

TEST_F(ConstructTest, ToggleSelectionFlipsOneFlag) {
  addRow(2);
  ToggleSelection(s.interaction, 1);
  EXPECT_EQ(s.interaction.Selected[1], kFalse);
  // Toggling vertex 1 does not make it current.
  EXPECT_EQ(s.interaction.CurrentVertex, 2);
  ToggleSelection(s.interaction, 1);
  EXPECT_EQ(s.interaction.Selected[1], kTrue);
}

TEST_F(ConstructTest, FullTablesRefuseNewObjectsAndChangeNothing) {
  for (int i = 1; i <= MaxVertices; ++i) AddVertex(s, {.X = static_cast<float>(i), .Y = 0});
  std::string before = digest();
  EXPECT_EQ(AddVertex(s, {.X = 5, .Y = 5}), 0);
  EXPECT_EQ(digest(), before);
  // Links each vertex to the next and 200 back to 1. The pairs are all different and 1-3 is not
  // among them, so the refusals below come from the full table and not from the duplicate test.
  for (int k = 1; k <= MaxLinks; ++k) ASSERT_TRUE(AddLink(s, k, k % MaxVertices + 1));
  before = digest();
  EXPECT_FALSE(AddLink(s, 1, 3));
  EXPECT_FALSE(addLink2(1, 3));
  EXPECT_EQ(digest(), before);
  EXPECT_SCENE_VALID();
}

TEST_F(ConstructTest, AddLink2RefusesEndsThatAreNotLiveVertices) {
  addRow(2);
  DeleteVertex(s.doc, 2);
  // In order: a freed vertex, a self link, slot 0, and a slot past the table.
  for (const auto& [a, b] : {std::pair{1, 2}, std::pair{1, 1}, std::pair{0, 1}, std::pair{1, 300}})
    EXPECT_FALSE(addLink2(a, b)) << a << "-" << b;
  EXPECT_EQ(liveLinks(), 0);
}

}  // namespace
}  // namespace velk::test
