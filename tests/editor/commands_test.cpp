// Object commands and the change handlers of the vertex fields.
#include "editor/commands.h"

#include <gtest/gtest.h>

#include <cmath>

#include "editor_fixture.h"

namespace velk::test {
namespace {

// Adds nothing to EditorTest; it names the suite and is the base of LinkCommandsTest. The tests
// read the outcome from the scene s and from c, which holds the status text and counts the focus
// moves.
class CommandsTest : public EditorTest {};

// The links form the ring 1-2-3-4-5-1. Freeing vertices 1, 2 and 3 takes every link with at least
// one of them as an end, so of the five only 4-5 is left.
TEST_F(CommandsTest, DeleteFreesEverySelectedVertexAndTheirLinks) {
  for (int i = 1; i <= 5; ++i) NextVertex(s.doc, {.X = 20.0f * i, .Y = 50});
  for (const auto& [a, b] :
       {std::pair{1, 2}, std::pair{2, 3}, std::pair{3, 4}, std::pair{4, 5}, std::pair{1, 5}})
    ASSERT_TRUE(AddLink(s, a, b));
  for (int i : {1, 2, 3}) s.interaction.Selected[i] = kTrue;
  // A current vertex is needed for the selected ones to be deleted; with none, they stay.
  s.interaction.CurrentVertex = 2;
  DeleteCommand(s.doc, s.interaction, c);
  for (int i : {1, 2, 3}) {
    EXPECT_EQ(s.doc.Vertices[i].InUse, kFalse) << i;
    // The selection flags and CurrentVertex are not cleared, so afterwards they still name freed
    // slots.
    EXPECT_EQ(s.interaction.Selected[i], kTrue) << i;
  }
  EXPECT_EQ(liveVertices(), 2);
  EXPECT_EQ(liveLinks(), 1);
  EXPECT_TRUE(linked(4, 5));
  EXPECT_EQ(s.interaction.CurrentVertex, 2);
  EXPECT_EQ(c.focusDummyCount, 1);
  EXPECT_SCENE_VALID();
}

TEST_F(CommandsTest, DeleteWithAPickedLinkFreesThatLinkOnly) {
  click(100, 100);
  click(200, 100);
  click(300, 100);
  // The chain of clicks made link 1 from x 100 to 200, so its handle lies halfway, at 150.
  click(150, 100);  // picks link 1 by its handle
  ASSERT_EQ(s.interaction.CurrentLink, 1);
  DeleteCommand(s.doc, s.interaction, c);
  EXPECT_EQ(s.doc.Links[1].InUse, kFalse);
  EXPECT_EQ(liveLinks(), 1);
  EXPECT_EQ(liveVertices(), 3);
  // The index stays on the freed slot; code that uses CurrentLink after a delete must not take it
  // for a live link.
  EXPECT_EQ(s.interaction.CurrentLink, 1);
  EXPECT_SCENE_VALID();
}

TEST_F(CommandsTest, VerticesShiftSelectedWithNoCurrentVertexSurviveDelete) {
  click(100, 100);
  click(200, 100);
  click(150, 100);  // picks the link: no current vertex
  // With a link picked, shift clicks select vertices without making either of them current, which
  // sets up the case.
  click(100, 100, LeftButton, ShiftBit);
  click(200, 100, LeftButton, ShiftBit);
  ASSERT_EQ(HowManySelected(s), 2);
  ASSERT_EQ(s.interaction.CurrentVertex, 0);
  Main_KeyDown(s, c, 46);
  EXPECT_EQ(liveVertices(), 2);
  EXPECT_EQ(liveLinks(), 0);  // the picked link goes
  EXPECT_SCENE_VALID();
}

TEST_F(CommandsTest, DeleteWithNothingCurrentOnlyMovesTheFocus) {
  // NextVertex only fills a slot in the document; it neither selects the vertex nor makes it
  // current.
  NextVertex(s.doc, {.X = 100, .Y = 100});
  const std::string before = digest();
  DeleteCommand(s.doc, s.interaction, c);
  EXPECT_EQ(digest(), before);
  EXPECT_EQ(c.focusDummyCount, 1);
}

TEST_F(CommandsTest, WheelCommandsActOnTheSelectedVertices) {
  const int a = NextVertex(s.doc, {.X = 100, .Y = 100}),
            b = NextVertex(s.doc, {.X = 200, .Y = 100});
  // Vertex a starts with a wheel of another radius and a turned heading, so the command must
  // overwrite both, not just set the flag. No current vertex is set: the wheel commands go by the
  // selection flags alone.
  AddWheel(s.doc, a, 40);
  s.doc.Vertices[a].heading = 123;
  s.interaction.Selected[a] = kTrue;
  AddWheelCommand(s.doc, s.interaction);
  EXPECT_EQ(s.doc.Vertices[a].Radius, DefaultWheelRadius);
  EXPECT_EQ(s.doc.Vertices[a].heading, 0.0f);
  EXPECT_EQ(s.doc.Vertices[a].HasWheel, kTrue);
  EXPECT_EQ(s.doc.Vertices[b].HasWheel, kFalse);
  EXPECT_EQ(s.doc.Vertices[b].Radius, 0);
  DeleteWheelCommand(s.doc, s.interaction);
  EXPECT_EQ(s.doc.Vertices[a].HasWheel, kFalse);
  EXPECT_EQ(s.doc.Vertices[a].Radius, 0);
}

class LinkCommandsTest : public CommandsTest {
 protected:
  // A stretched muscle between (0, 0) and (30, 40), picked.
  void SetUp() override {
    NextVertex(s.doc, {.X = 0, .Y = 0});
    NextVertex(s.doc, {.X = 30, .Y = 40});
    // The rest length 20 differs from the distance 50 between the ends, so a reset shows. The ends
    // 1 and 2 rely on the two vertices above taking the first slots.
    ASSERT_TRUE(AddLink2(s.doc, {.id1 = 1,
                                 .id2 = 2,
                                 .Leng = 20,
                                 .Tens = 0.9f,
                                 .timing = 60,
                                 .pspan = 40,
                                 .stren = 7,
                                 .phase = 1}));
    s.interaction.DragState = LinkPicked;
    s.interaction.CurrentLink = 1;
  }
};

TEST_F(LinkCommandsTest, DeleteMuscleAndResetLinkLengthActOnTheCurrentLink) {
  DeleteMuscleCommand(s.doc, s.interaction);
  EXPECT_EQ(s.doc.Links[1].stren, 0.0f);
  // Only the strength is zeroed; the link and its timing values stay.
  EXPECT_EQ(s.doc.Links[1].timing, 60);
  EXPECT_EQ(s.doc.Links[1].pspan, 40);
  ResetLinkLengthCommand(s.doc, s.interaction);
  // The new rest length is the distance between the ends: the root of 30 * 30 + 40 * 40 is 50.
  EXPECT_EQ(s.doc.Links[1].Leng, 50.0f);
}

TEST_F(LinkCommandsTest, LinkCommandsWithoutACurrentLinkDoNothing) {
  // DragState still says LinkPicked, so it is the index 0 that stops both commands.
  s.interaction.CurrentLink = 0;
  const std::string before = digest();
  DeleteMuscleCommand(s.doc, s.interaction);
  ResetLinkLengthCommand(s.doc, s.interaction);
  EXPECT_EQ(digest(), before);
}

TEST_F(LinkCommandsTest, ResetLinksRelaxesEverySlotAndSurvivesGarbageEnds) {
  ASSERT_TRUE(AddLink2(
      s.doc, {.id1 = 1, .id2 = 2, .Leng = 5, .Tens = 0.9f, .timing = 60, .pspan = 40, .phase = 1}));
  // Only the flag is cleared; the ends 1 and 2 remain, so this free slot is also reset to 50.
  s.doc.Links[2].InUse = kFalse;  // a free slot with real ends
  s.doc.Links[3] = Link{};        // a free slot with ends 0
  s.doc.Links[3].Leng = 9;
  // These ends cannot be looked up as vertices, so the slot must be skipped and keep its length
  // 11, while slot 3, with both ends 0, gets distance 0.
  s.doc.Links[4].id1 = 500;  // a free slot with garbage ends
  s.doc.Links[4].id2 = -7;
  s.doc.Links[4].Leng = 11;
  s.interaction.CurrentLink = 0;
  ResetLinksCommand(s.doc, c);
  EXPECT_EQ(c.status, " Links Reset.");
  EXPECT_EQ(c.focusDummyCount, 1);
  EXPECT_EQ(s.doc.Links[1].Leng, 50.0f);
  EXPECT_EQ(s.doc.Links[2].Leng, 50.0f);
  EXPECT_EQ(s.doc.Links[3].Leng, 0.0f);
  EXPECT_EQ(s.doc.Links[4].Leng, 11.0f);
  // Lengths are fitted to the vertices; no vertex is moved to fit a length.
  EXPECT_EQ(s.doc.Vertices[1].X, 0.0f);
  EXPECT_SCENE_VALID();
}

TEST_F(CommandsTest, ResetLinksOnAnEmptySceneOnlyShowsTheStatus) {
  const std::string before = digest();
  ResetLinksCommand(s.doc, c);
  EXPECT_EQ(c.status, " Links Reset.");
  EXPECT_EQ(digest(), before);
}

// A text typed into one field and all three values the vertex must then hold, so each case also
// checks that the other two fields are left alone.
struct FieldCase {
  Field field;
  const char* text;
  float x, y;
  std::int16_t radius;
};
// The vertex starts at (5.5, 6.5) with radius 7.
constexpr FieldCase kFieldCases[] = {
    {Field::X, "12.7", 12.7f, 6.5f, 7},
    {Field::X, "-3", -3, 6.5f, 7},
    {Field::X, "1e3", 1000, 6.5f, 7},
    {Field::X, "0.1", 0.1f, 6.5f, 7},
    {Field::X, "", 5.5f, 6.5f, 7},
    {Field::X, "-", 5.5f, 6.5f, 7},
    {Field::X, "a", 5.5f, 6.5f, 7},
    {Field::X, "12a", 5.5f, 6.5f, 7},
    {Field::Y, "44", 5.5f, 44, 7},
    {Field::Y, "", 5.5f, 6.5f, 7},
    {Field::Radius, "30", 5.5f, 6.5f, 30},
    {Field::Radius, "2.5", 5.5f, 6.5f, 2},
    {Field::Radius, "3.5", 5.5f, 6.5f, 4},
    {Field::Radius, "-4", 5.5f, 6.5f, -4},
    {Field::Radius, "99999", 5.5f, 6.5f, 32767},
    {Field::Radius, "", 5.5f, 6.5f, 7},
    {Field::Radius, "x", 5.5f, 6.5f, 7},
};

// Text must read as a number as a whole: "12a" is refused, not taken as 12, and the old value
// stays. A radius is rounded with halves to even (2.5 gives 2, 3.5 gives 4) and held to the 16-bit
// range, so 99999 gives 32767.
TEST_F(CommandsTest, FieldsStoreWhatReadsAsANumberIntoTheCurrentVertex) {
  for (const FieldCase& t : kFieldCases) {
    s = Scene{};
    // Unlike NextVertex, AddVertex also makes the new vertex current, which FieldChanged needs.
    const int v = AddVertex(s, {.X = 5.5f, .Y = 6.5f, .Radius = 7});
    FieldChanged(s.doc, s.interaction, t.field, t.text);
    EXPECT_EQ(s.doc.Vertices[v].X, t.x) << '"' << t.text << '"';
    EXPECT_EQ(s.doc.Vertices[v].Y, t.y) << '"' << t.text << '"';
    EXPECT_EQ(s.doc.Vertices[v].Radius, t.radius) << '"' << t.text << '"';
    EXPECT_EQ(s.doc.Vertices[v].HasWheel, kTrue);  // the field never touches the wheel flag
  }
}

TEST_F(CommandsTest, FieldsWithoutACurrentVertexChangeNothing) {
  NextVertex(s.doc, {.X = 5, .Y = 5});
  const std::string before = digest();
  // The text is a valid number for each field, so only the lack of a current vertex can keep it
  // from being stored.
  for (Field f : {Field::X, Field::Y, Field::Radius}) FieldChanged(s.doc, s.interaction, f, "12");
  EXPECT_EQ(digest(), before);
}

}  // namespace
}  // namespace velk::test
