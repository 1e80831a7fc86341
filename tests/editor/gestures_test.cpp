// Gestures: which changes become history steps, with which names, and what a run records.
#include "editor/gestures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/construct.h"
#include "core/physics.h"

namespace velk {
namespace {

struct Step {
  std::string name;
  Document before, after;
  int mergeKey;
};

struct RecordingSink : StepSink {
  std::vector<Step> steps;
  void recordStep(const std::string& name, const Document& before, const Document& after,
                  int mergeKey) override {
    steps.push_back({name, before, after, mergeKey});
  }
};

class GesturesTest : public ::testing::Test {
 protected:
  Scene s;
  RecordingSink sink;
  Gestures g{s.doc, sink};
};

TEST_F(GesturesTest, NamesFollowWhatChanged) {
  struct Case {
    const char* want;
    void (*change)(Scene&);
  };
  const Case cases[] = {
      {"Add Vertex", [](Scene& s) { AddVertex(s, {.X = 50, .Y = 50}); }},
      {"Add Vertex",  // a new vertex that continues a chain adds a link too
       [](Scene& s) { AddLink(s, 1, AddVertex(s, {.X = 90, .Y = 50})); }},
      {"Add Link", [](Scene& s) { AddLink(s, 1, 2); }},
      {"Move Vertex", [](Scene& s) { s.doc.Vertices[1].X += 4; }},
      {"Delete Link", [](Scene& s) { s.doc.Links[1].InUse = kFalse; }},
      {"Delete Vertex", [](Scene& s) { DeleteVertex(s.doc, 2); }},
      {"Edit Scene", [](Scene& s) { s.doc.settings.Wind = 3; }},
  };
  for (int i = 1; i <= 3; ++i) PlaceVertex(s.doc, {.X = 10.0f * i, .Y = 10});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    const std::size_t n = sink.steps.size();
    g.run({}, [&] { c.change(s); });
    ASSERT_EQ(sink.steps.size(), n + 1);
    EXPECT_EQ(sink.steps.back().name, c.want);
    EXPECT_TRUE(sink.steps.back().after == s.doc);
  }
}

TEST_F(GesturesTest, OnlyTheOutermostChangedGestureIsAStep) {
  // Interaction alone is no step: a selection, a hover, a current vertex.
  g.run("Select", [&] {
    s.interaction.Selected[1] = kTrue;
    s.interaction.HoverVertex = 1;
    s.interaction.CurrentVertex = 1;
  });
  EXPECT_TRUE(sink.steps.empty());
  // Nested gestures make one step with the outer name, from the outer start.
  const Document start = s.doc;
  g.begin("Outer");
  g.run("Inner", [&] { PlaceVertex(s.doc, {.X = 1, .Y = 2}); });
  EXPECT_TRUE(sink.steps.empty());
  s.doc.Vertices[1].X = 9;
  g.end();
  ASSERT_EQ(sink.steps.size(), 1u);
  EXPECT_EQ(sink.steps[0].name, "Outer");
  EXPECT_TRUE(sink.steps[0].before == start);
  // A change back to where it started is no step; an extra end is harmless.
  g.run("Back and forth", [&] {
    s.doc.Vertices[1].X = 1;
    s.doc.Vertices[1].X = 9;
  });
  g.end();
  EXPECT_EQ(sink.steps.size(), 1u);
}

TEST_F(GesturesTest, ARunIsOneStepThatEndsInConstructMode) {
  AddLink(s, PlaceVertex(s.doc, {.X = 100, .Y = 100}), PlaceVertex(s.doc, {.X = 150, .Y = 120}));
  s.doc.Links[1].stren = 20;
  const Document start = s.doc;
  g.beginRun();
  s.doc.EditMode = SimulateMode;
  for (int i = 0; i < 50; ++i) {
    Cycle_Physics(s.doc, {});
    g.run("Drag", [&] { s.doc.Vertices[1].X += 1; });  // part of the run
    g.run("Wind", [&] { s.doc.settings.Wind += 1; });
  }
  EXPECT_TRUE(sink.steps.empty());
  EXPECT_TRUE(g.runStart() == start);
  s.doc.EditMode = ConstructMode;
  g.endRun();
  ASSERT_EQ(sink.steps.size(), 1u);
  EXPECT_EQ(sink.steps[0].name, kRunStepName);
  EXPECT_TRUE(sink.steps[0].before == start);
  EXPECT_TRUE(sink.steps[0].after == s.doc);

  // Closed while still simulating (an undo in Simulate mode): the result is in Construct mode.
  g.beginRun();
  s.doc.EditMode = SimulateMode;
  Cycle_Physics(s.doc, {});
  g.closeAll();
  ASSERT_EQ(sink.steps.size(), 2u);
  EXPECT_EQ(sink.steps[1].after.EditMode, ConstructMode);
  EXPECT_EQ(sink.steps[1].after.CyclePos, s.doc.CyclePos);
  EXPECT_FALSE(g.inRun());
}

TEST_F(GesturesTest, ALoadClosesTheRunAndIsAStepOfItsOwn) {
  PlaceVertex(s.doc, {.X = 100, .Y = 100});
  g.beginRun();
  s.doc.EditMode = SimulateMode;
  Cycle_Physics(s.doc, {});
  // A load answered No changes nothing: the run goes on.
  g.run("Load Walker", [] {}, {.ownStep = true});
  EXPECT_TRUE(sink.steps.empty());
  EXPECT_TRUE(g.inRun());
  Document runEnd = s.doc;
  g.run("Load Walker",
        [&] {
          s.doc.Vertices[1].InUse = kFalse;
          s.doc.EditMode = ConstructMode;
        },
        {.ownStep = true});
  ASSERT_EQ(sink.steps.size(), 2u);
  EXPECT_FALSE(g.inRun());
  // The run ends where the load began, in Construct mode, and the load starts there.
  runEnd.EditMode = ConstructMode;
  EXPECT_EQ(sink.steps[0].name, kRunStepName);
  EXPECT_TRUE(sink.steps[0].after == runEnd);
  EXPECT_EQ(sink.steps[1].name, "Load Walker");
  EXPECT_TRUE(sink.steps[1].before == runEnd);
  EXPECT_TRUE(sink.steps[1].after == s.doc);
}

// A step of its own after which the run goes on (Side Walls during a run): the run up to
// it, the step and the run after it are three steps, each from and to Construct mode.
TEST_F(GesturesTest, AStepAfterWhichTheRunGoesOnEndsAndStartsRunsInConstructMode) {
  PlaceVertex(s.doc, {.X = 100, .Y = 100, .MomentX = 2});
  const Document start = s.doc;
  g.beginRun();
  s.doc.EditMode = SimulateMode;
  Cycle_Physics(s.doc, {});
  // Nothing changed: no step, the run goes on as it was.
  g.run("Side Walls Off", [] {}, {.ownStep = true, .runGoesOn = true});
  EXPECT_TRUE(sink.steps.empty());
  EXPECT_TRUE(g.runStart() == start);
  Document runEnd = s.doc;
  runEnd.EditMode = ConstructMode;
  g.run("Side Walls Off", [&] { s.doc.SideWalls = false; }, {.ownStep = true, .runGoesOn = true});
  Document stepped = runEnd;
  stepped.SideWalls = false;
  ASSERT_EQ(sink.steps.size(), 2u);
  EXPECT_EQ(sink.steps[0].name, kRunStepName);
  EXPECT_TRUE(sink.steps[0].before == start);
  EXPECT_TRUE(sink.steps[0].after == runEnd);
  EXPECT_EQ(sink.steps[1].name, "Side Walls Off");
  EXPECT_TRUE(sink.steps[1].before == runEnd);
  EXPECT_TRUE(sink.steps[1].after == stepped);
  // The run goes on, still simulating, from the step's result.
  EXPECT_TRUE(g.inRun());
  EXPECT_TRUE(g.runStart() == stepped);
  EXPECT_EQ(s.doc.EditMode, SimulateMode);
  Cycle_Physics(s.doc, {});
  s.doc.EditMode = ConstructMode;
  g.endRun();
  ASSERT_EQ(sink.steps.size(), 3u);
  EXPECT_EQ(sink.steps[2].name, kRunStepName);
  EXPECT_TRUE(sink.steps[2].before == stepped);
  EXPECT_TRUE(sink.steps[2].after == s.doc);

  // A step that leaves Simulate mode ends the run: nothing goes on.
  g.beginRun();
  s.doc.EditMode = SimulateMode;
  g.run("Load", [&] { s.doc = start; }, {.ownStep = true, .runGoesOn = true});
  EXPECT_FALSE(g.inRun());
  ASSERT_EQ(sink.steps.size(), 4u);
  EXPECT_TRUE(sink.steps[3].after == start);
}

TEST_F(GesturesTest, OpenGesturesAreRecordedWhenTheRunStartsOrAllClose) {
  PlaceVertex(s.doc, {.X = 100, .Y = 100});
  g.begin("Drag");
  s.doc.Vertices[1].X = 120;
  g.beginRun();  // F3 in the middle of a drag: the drag so far is a step
  ASSERT_EQ(sink.steps.size(), 1u);
  EXPECT_EQ(sink.steps[0].name, "Drag");
  s.doc.Vertices[1].X = 140;
  g.end();  // the release belongs to the run
  EXPECT_EQ(sink.steps.size(), 1u);
  g.begin("Drag again");
  s.doc.Vertices[1].X = 160;
  g.closeAll();
  ASSERT_EQ(sink.steps.size(), 2u);
  EXPECT_EQ(sink.steps[1].name, kRunStepName);
  EXPECT_FALSE(g.open());
}

TEST(KeepInteractionValid, ClearsWhatNoLongerNamesALiveObject) {
  Scene s;
  const int a = AddVertex(s, {.X = 10, .Y = 10});
  const int b = AddVertex(s, {.X = 50, .Y = 10});
  AddLink(s, a, b);
  s.interaction.Selected[a] = kTrue;
  s.interaction.HoverVertex = static_cast<std::int16_t>(b);
  s.interaction.HoverLink = 1;
  s.interaction.CurrentLink = 1;
  s.interaction.DragState = LinkPicked;
  s.interaction.HeldVertex = static_cast<std::int16_t>(b);
  // Still live: the picked link stays picked, the selection stays.
  KeepInteractionValid(s);
  EXPECT_EQ(s.interaction.DragState, LinkPicked);
  EXPECT_EQ(s.interaction.CurrentLink, 1);
  EXPECT_EQ(s.interaction.Selected[a], kTrue);
  EXPECT_EQ(s.interaction.HeldVertex, 0);
  // An undo that removed both: nothing names them any more.
  DeleteVertex(s.doc, b);
  DeleteVertex(s.doc, a);
  s.interaction.DragState = Linking;
  s.interaction.DragVertex = static_cast<std::int16_t>(a);
  KeepInteractionValid(s);
  EXPECT_EQ(s.interaction.Selected[a], kFalse);
  EXPECT_EQ(s.interaction.Selected[b], kFalse);
  EXPECT_EQ(s.interaction.CurrentVertex, 0);
  EXPECT_EQ(s.interaction.CurrentLink, 0);
  EXPECT_EQ(s.interaction.HoverVertex, 0);
  EXPECT_EQ(s.interaction.HoverLink, 0);
  EXPECT_EQ(s.interaction.DragState, Idle);
  EXPECT_EQ(s.interaction.DragVertex, 0);
}

}  // namespace
}  // namespace velk
