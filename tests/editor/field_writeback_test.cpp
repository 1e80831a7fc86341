// The per-frame upkeep writing the vertex fields, with the fields' change handlers
// writing back into the current vertex, as in the window.
#include <gtest/gtest.h>

#include "core/modes.h"
#include "core/upkeep.h"
#include "editor_fixture.h"

namespace velk::test {
namespace {

class WritebackTest : public EditorTest {
 protected:
  void frame() { Cycle_Misc(s, c); }
  Vertex& current() { return s.doc.Vertices[s.interaction.CurrentVertex]; }
};

struct MoveStep {
  float x;           // the vertex moves to this X before the frame
  const char* text;  // txtX after the frame
  float after;       // X after the frame
};

TEST_F(WritebackTest, PositionIsCutToItsIntegerPartWhenThatChanges) {
  // Moving up loses the fraction on reaching each whole pixel; moving down jumps down.
  constexpr MoveStep kSteps[] = {
      {11.6f, "11", 11.6f}, {12.7f, "12", 12.0f}, {12.9f, "12", 12.9f},
      {11.8f, "11", 11.0f}, {-0.5f, "-1", -1.0f}, {-0.25f, "-1", -0.25f},
  };
  AddVertex(s, {.X = 11.6f, .Y = 0});
  c.fields[0] = "11";  // the field already shows the whole pixel the vertex is in
  for (const MoveStep& t : kSteps) {
    current().X = t.x;
    frame();
    EXPECT_EQ(c.fieldText(Field::X), t.text) << t.x;
    EXPECT_EQ(current().X, t.after) << t.x;
  }
}

TEST_F(WritebackTest, SimulateModeDisablesThePositionFieldsButTheyStillFollow) {
  AddVertex(s, {.X = 20.5f, .Y = 30.5f});
  frame();
  EXPECT_TRUE(c.positionFieldsEnabled);
  EnterSimulateMode(s, c);
  current().Y = 41.5f;
  frame();
  EXPECT_FALSE(c.positionFieldsEnabled);
  EXPECT_EQ(c.fieldText(Field::Y), "41");
  EXPECT_EQ(current().Y, 41.0f);
  EXPECT_EQ(current().X, 20.0f);
}

TEST_F(WritebackTest, TypedPositionHoldsUntilTheNextFrameCutsIt) {
  AddVertex(s, {.X = 3, .Y = 4});
  frame();
  c.setFieldText(Field::X, "12.7");
  EXPECT_EQ(current().X, 12.7f);
  frame();
  EXPECT_EQ(c.fieldText(Field::X), "12");
  EXPECT_EQ(current().X, 12.0f);
}

TEST_F(WritebackTest, ClearedOrUnreadableFieldIsRewrittenFromTheVertex) {
  AddVertex(s, {.X = 3.5f, .Y = 4});
  frame();
  for (const char* typed : {"", "-", "q"}) {
    c.setFieldText(Field::X, typed);
    EXPECT_EQ(current().X, 3.0f) << typed;
    frame();
    EXPECT_EQ(c.fieldText(Field::X), "3") << typed;
    EXPECT_EQ(current().X, 3.0f) << typed;
  }
}

TEST_F(WritebackTest, RadiusTypedOnAVertexWithoutAWheelIsKept) {
  AddVertex(s, {.X = 3, .Y = 4});
  frame();
  c.setFieldText(Field::Radius, "30");
  frame();
  EXPECT_EQ(current().Radius, 30);
  EXPECT_EQ(current().HasWheel, kFalse);
  EXPECT_EQ(c.fieldText(Field::Radius), "30");
  AddWheelCommand(s.doc, s.interaction);
  frame();
  EXPECT_EQ(current().Radius, DefaultWheelRadius);
  EXPECT_EQ(c.fieldText(Field::Radius), "25");
}

TEST_F(WritebackTest, ADifferentCurrentVertexIsCutWhenItBecomesCurrent) {
  AddVertex(s, {.X = 10.5f, .Y = 10.5f});
  frame();
  AddVertex(s, {.X = 20.5f, .Y = 20.5f});
  frame();
  EXPECT_EQ(s.doc.Vertices[2].X, 20.0f);
  EXPECT_EQ(s.doc.Vertices[2].Y, 20.0f);
  EXPECT_EQ(s.doc.Vertices[1].X, 10.0f);  // cut while it was current
}

}  // namespace
}  // namespace velk::test
