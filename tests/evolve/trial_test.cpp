// Tests of the optimiser's trial: its fixed set-up (walls off, ceiling on, 640 x 341 view,
// Auto Reverse off), the three goals' measures, --keep-height's rejection, and the report.
#include "evolve/trial.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "core/batch_physics.h"
#include "files/scene_reader.h"

namespace velk {
namespace {

Document Load(std::string_view text) {
  Document d;
  LoadDocument(d, text);
  return d;
}

TEST(EvolveTrial, ParseGoalAndKeepHeight) {
  EXPECT_EQ(ParseGoal("walk"), Goal::Walk);
  EXPECT_EQ(ParseGoal("walk-left"), Goal::WalkLeft);
  EXPECT_EQ(ParseGoal("jump"), Goal::Jump);
  for (const char* bad : {"", "Walk", "walk ", "left", "jumps"})
    EXPECT_FALSE(ParseGoal(bad)) << bad;
  for (Goal g : {Goal::Walk, Goal::WalkLeft, Goal::Jump}) EXPECT_EQ(ParseGoal(GoalName(g)), g);

  const struct {
    const char* text;
    double value;  // -1: rejected
  } cases[] = {{"0", 0},     {"1", 1}, {"0.3", 0.3}, {".5", 0.5},  {"1.0", 1},  {"1.01", -1},
               {"-0.1", -1}, {"", -1}, {"0.3x", -1}, {"1e-1", -1}, {"nan", -1}, {" 0.3", -1}};
  for (const auto& c : cases) {
    const auto v = ParseKeepHeight(c.text);
    if (c.value < 0) {
      EXPECT_FALSE(v) << c.text;
    } else {
      ASSERT_TRUE(v) << c.text;
      EXPECT_EQ(*v, c.value) << c.text;
    }
  }
}

// Scenes without gravity or air, whose vertices move at known speeds: each measure follows
// from the speeds. Vertex records: X, Y, D, H (MomentX), U (MomentY). jump: the highest
// height of the lowest vertex from the first step after which a vertex stood on the
// ground (firstContact; 0 none) on.
struct MeasureCase {
  const char* name;
  const char* scene;
  unsigned long long steps;
  double meanXMoved, highestLowest, lowestHeightRatio;
  double jump, climb, cross;
  unsigned long long firstContact;
};

const MeasureCase kMeasureCases[] = {
    // One vertex moving right 2 per step.
    {"drift right", "G0;A0;VX100|Y100|D1|H2|U0|;", 10, 20, 100, 1, 0, 0, 20, 0},
    // Past the right wall of the view (637): the trial has no side walls.
    {"through the right wall", "G0;A0;VX630|Y100|D1|H2|U0|;", 10, 20, 100, 1, 0, 0, 20, 0},
    {"through the left wall", "G0;A0;VX5|Y100|D1|H-2|U0|;", 10, -20, 100, 1, 0, 0, 0, 0},
    // Two vertices, one still: the mean moves half as far.
    {"mean of two", "G0;A0;VX100|Y100|D1|H4|U0|;VX300|Y100|D2|H0|U0|;", 10, 20, 100, 1, 0, 0, 20,
     0},
    // Rising 1 per step from the floor: the lowest vertex reaches 50, but it left the floor
    // at the first step and never touched the ground after one.
    {"rising", "G0;A0;VX100|Y0|D1|H0|U1|;", 50, 0, 50, 1, 0, 50, 0, 0},
    // The ceiling of the 640 x 341 view (335) is on and stops the rise, bouncing it back
    // down at 0.4 of its speed: 335 is the highest point.
    {"ceiling on", "G0;A0;VX100|Y330|D1|H0|U1|;", 10, 0, 335, 1, 0, 5, 0, 0},
    // The lowest of two decides the jump; the mean height rises from 20 to 45.
    {"lowest decides", "G0;A0;VX100|Y0|D1|H0|U1|;VX200|Y40|D2|H0|U0|;", 50, 0, 40, 1, 0, 25, 0, 0},
    // Falling 1 per step from 100 to 40: the mean height falls to 0.4 of its start, while the
    // start is the highest of the lowest vertex.
    {"falling", "G0;A0;VX100|Y100|D1|H0|U-1|;", 60, 0, 100, 0.4, 0, 0, 0, 0},
    // A start on the floor has no height to lose: the ratio is 1; on the ground from step 1.
    {"start on the floor", "G0;A0;VX100|Y0|D1|H0|U0|;", 10, 0, 0, 1, 0, 0, 0, 1},
};

TEST(EvolveTrial, MeasuresTable) {
  for (const MeasureCase& c : kMeasureCases) {
    SCOPED_TRACE(c.name);
    const Document d = Load(c.scene);
    TrialSetup s;
    s.steps = c.steps;
    const TrialResult walk = RunTrial(d, s);
    EXPECT_DOUBLE_EQ(walk.meanXMoved, c.meanXMoved);
    EXPECT_DOUBLE_EQ(walk.highestLowest, c.highestLowest);
    EXPECT_DOUBLE_EQ(walk.lowestHeightRatio, c.lowestHeightRatio);
    EXPECT_EQ(walk.firstContactStep, c.firstContact);
    EXPECT_FALSE(walk.rejected);
    // Each goal scores its own measure of the same run.
    EXPECT_EQ(walk.score, walk.meanXMoved);
    s.goal = Goal::WalkLeft;
    EXPECT_EQ(RunTrial(d, s).score, -walk.meanXMoved);
    s.goal = Goal::Jump;
    EXPECT_DOUBLE_EQ(RunTrial(d, s).score, c.jump);
    s.goal = Goal::Climb;
    EXPECT_DOUBLE_EQ(RunTrial(d, s).score, c.climb);
    s.goal = Goal::Cross;
    EXPECT_DOUBLE_EQ(RunTrial(d, s).score, c.cross);
  }
}

// The behaviour descriptors of scenes without gravity or air: the mean height above the
// start, the share of steps on the ground (the floor or a block's top), the mean speed and
// the turns of the mean X, which bounces off a block's side (at 0.4 of its speed).
TEST(EvolveTrial, DescriptorsTable) {
  const struct {
    const char* name;
    const char* scene;
    unsigned long long steps;
    double meanHeight, dutyFactor, meanSpeed;
    unsigned long long turns;
  } cases[] = {
      {"drift right", "G0;A0;VX100|Y100|D1|H2|U0|;", 60, 0, 0, 2, 0},
      // Heights 1, 2, ..., 60 above the start: their mean is 30.5.
      {"rising", "G0;A0;VX100|Y0|D1|H0|U1|;", 60, 30.5, 0, 0, 0},
      {"on the floor", "G0;A0;VX100|Y0|D1|H0|U0|;", 60, 0, 1, 0, 0},
      {"on a block's top", "G0;A0;VX100|Y40|D1|H0|U0|;KX50|Y0|W100|H40|;", 60, 0, 1, 0, 0},
      // Right 2 a step into a block's side at 150, back at 0.8 a step: one turn; with a
      // second block at the left, a second.
      {"one bounce", "G0;A0;VX100|Y100|D1|H2|U0|;KX150|Y50|W50|H100|;", 60, 0, 0, -1, 1},
      {"two bounces", "G0;A0;VX100|Y100|D1|H2|U0|;KX150|Y50|W50|H100|;KX20|Y50|W50|H100|;", 200, 0,
       0, -1, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TrialSetup s;
    s.steps = c.steps;
    s.descriptors = true;
    const TrialResult r = RunTrial(Load(c.scene), s);
    EXPECT_DOUBLE_EQ(r.meanHeight, c.meanHeight);
    EXPECT_DOUBLE_EQ(r.dutyFactor, c.dutyFactor);
    if (c.meanSpeed >= 0) {
      EXPECT_DOUBLE_EQ(r.meanSpeed, c.meanSpeed);
    }
    EXPECT_DOUBLE_EQ(r.meanSpeed, r.meanXMoved / static_cast<double>(c.steps));
    EXPECT_EQ(r.directionChanges, c.turns);
    // Without descriptors none is measured, and the rest of the result is the same.
    s.descriptors = false;
    const TrialResult plain = RunTrial(Load(c.scene), s);
    EXPECT_EQ(plain.directionChanges, 0u);
    EXPECT_EQ(plain.dutyFactor, 0);
    EXPECT_EQ(plain.score, r.score);
    EXPECT_EQ(plain.firstContactStep, r.firstContactStep);
  }
}

// The jump counts from the first touch of the ground on: a vertex dropped from 20 that
// lands at step 2 and rises at 0.4 of its speed scores its height after the last step,
// not its start; one that never lands scores 0. A block's top is ground as the floor is.
TEST(EvolveTrial, TheJumpCountsFromTheFirstTouchOfTheGround) {
  TrialSetup s;
  s.goal = Goal::Jump;
  s.steps = 5;
  const TrialResult dropped = RunTrial(Load("G0;A0;VX100|Y20|D1|H0|U-10|;"), s);
  EXPECT_EQ(dropped.firstContactStep, 2u);
  EXPECT_EQ(dropped.highestLowest, 20);  // the start, as highest_lowest_height has it
  float y = 0;
  for (int step = 3; step <= 5; ++step) y = static_cast<float>(y + 10 * double(0.4f));
  EXPECT_EQ(dropped.score, y);
  // On a block's top at 30: the same fall lands there.
  const TrialResult onBlock = RunTrial(Load("G0;A0;VX100|Y50|D1|H0|U-10|;KX50|Y0|W100|H30|;"), s);
  EXPECT_EQ(onBlock.firstContactStep, 2u);
  EXPECT_EQ(onBlock.score, 30 + y);
  // Beside the block, over no top: it falls on to step 5 and never lands.
  const TrialResult beside = RunTrial(Load("G0;A0;VX200|Y100|D1|H0|U-10|;KX50|Y0|W100|H30|;"), s);
  EXPECT_EQ(beside.firstContactStep, 0u);
  EXPECT_EQ(beside.score, 0);
}

// reach:X scores the steps left when the mean X first lies X right of its start, plus one;
// the goal's text reads back as itself.
TEST(EvolveTrial, ReachScoresHowEarlyTheDistanceIsReached) {
  const Document d = Load("G0;A0;VX100|Y100|D1|H2|U0|;");  // 2 px a step
  struct Case {
    const char* goal;
    double score;
  } cases[] = {{"reach:10", 6}, {"reach:20", 1}, {"reach:21", 0}, {"reach:0.5", 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.goal);
    TrialSetup s;
    s.steps = 10;
    ASSERT_TRUE(StoreGoal(c.goal, s));
    EXPECT_EQ(s.goal, Goal::Reach);
    EXPECT_EQ(GoalText(s), c.goal);
    EXPECT_EQ(RunTrial(d, s).score, c.score);
  }
  for (const char* bad : {"reach:", "reach:0", "reach:-5", "reach:1e3", "reach:x", "reach:20000001",
                          "Reach:5", "run"}) {
    TrialSetup s;
    EXPECT_FALSE(StoreGoal(bad, s)) << bad;
    EXPECT_EQ(s.goal, Goal::Walk) << bad;
  }
  for (const char* name : {"walk", "walk-left", "jump", "climb", "cross"}) {
    TrialSetup s;
    ASSERT_TRUE(StoreGoal(name, s)) << name;
    EXPECT_EQ(GoalText(s), name);
  }
}

// Every trial runs in the same set-up, whatever the window's switches were.
TEST(EvolveTrial, FixedInputs) {
  const PhysicsInputs in = TrialInputs();
  EXPECT_TRUE(in.ceiling);
  EXPECT_FALSE(in.walls);
  EXPECT_FALSE(in.autoReverse);
  EXPECT_FALSE(in.paused);
  EXPECT_EQ(in.heldVertex, 0);
  EXPECT_EQ(in.RightWall, 637.0f);
  EXPECT_EQ(in.Ceiling, 335.0f);
}

// A stick standing on one end topples and lies on the floor: with --keep-height 0.3 it
// earns nothing, although it moved right while falling.
TEST(EvolveTrial, KeepHeightRejectsLyingDown) {
  const Document stick = Load(
      "VX100|Y0|D1|H0|U0|C0|R0|P1|;VX110|Y100|D2|H0|U0|C0|R0|P1|;"
      "LA1|B2|L100.4988|T0.9|S40|P0|N0|E0|M180|P1|;");
  TrialSetup s;
  s.steps = 300;
  const TrialResult free = RunTrial(stick, s);
  ASSERT_GT(free.meanXMoved, 10);
  ASSERT_LT(free.lowestHeightRatio, 0.3);
  EXPECT_EQ(free.score, free.meanXMoved);

  for (double keep : {0.3, 1.0}) {
    s.keepHeight = keep;
    const TrialResult held = RunTrial(stick, s);
    EXPECT_TRUE(held.rejected);
    EXPECT_EQ(held.score, 0);
    EXPECT_EQ(held.meanXMoved, free.meanXMoved);  // the measures are still reported
  }
  // A falling vertex reaches 0.4 of its start: 0.4 keeps it (not below), 0.41 does not.
  const Document falling = Load("G0;A0;VX100|Y100|D1|H1|U-1|;");
  s.steps = 60;
  s.keepHeight = 0.4;
  EXPECT_FALSE(RunTrial(falling, s).rejected);
  EXPECT_EQ(RunTrial(falling, s).score, 60);
  s.keepHeight = 0.41;
  EXPECT_TRUE(RunTrial(falling, s).rejected);
}

std::string SharedScene(const char* name) {
  std::ifstream in(std::string(VELK_TEST_SCENES) + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The tracker told after each step of the window's own step (Cycle_Physics with the
// trial's inputs) gives, at every step, the result of a trial of that many steps: through
// the single trial and through the batch of trials alike, for each goal, with and
// without a keep height that rejects.
TEST(EvolveTrial, TrackerFollowsTheStepsOfATrial) {
  const Document bodies[] = {Load(SharedScene("quadruped.velk")),
                             Load("VX100|Y0|D1|H0|U0|C0|R0|P1|;VX110|Y100|D2|H0|U0|C0|R0|P1|;"
                                  "LA1|B2|L100.4988|T0.9|S40|P0|N0|E0|M180|P1|;")};
  const unsigned long long checked[] = {0, 1, 2, 37, 150, 300};
  for (const Document& body : bodies) {
    ASSERT_EQ(body.Vertices[1].InUse, kTrue);  // the scene loaded
    for (Goal goal : {Goal::Walk, Goal::WalkLeft, Goal::Jump}) {
      for (double keep : {0.0, 0.3}) {
        TrialSetup setup{.goal = goal, .steps = 0, .keepHeight = keep};
        Document doc = body;
        doc.EditMode = SimulateMode;
        TrialTracker tracker(doc, setup);
        for (unsigned long long k : checked) {
          while (tracker.steps() < k) {
            Cycle_Physics(doc, TrialInputs());
            tracker.after();
          }
          setup.steps = k;
          const TrialResult got = tracker.result();
          const std::vector<Document> batch(kBatchBlock, body);
          for (const TrialResult& want : {RunTrial(body, setup), RunTrials(batch, setup)[3]}) {
            const auto where = ::testing::Message()
                               << GoalName(goal) << " keep " << keep << " step " << k;
            EXPECT_EQ(JsonNumber(got.score), JsonNumber(want.score)) << where;
            EXPECT_EQ(JsonNumber(got.meanXMoved), JsonNumber(want.meanXMoved)) << where;
            EXPECT_EQ(JsonNumber(got.highestLowest), JsonNumber(want.highestLowest)) << where;
            EXPECT_EQ(JsonNumber(got.lowestHeightRatio), JsonNumber(want.lowestHeightRatio))
                << where;
            EXPECT_EQ(got.rejected, want.rejected) << where;
          }
        }
      }
    }
  }
}

TEST(EvolveTrial, ReportLine) {
  const Document d = Load("G0;A0;VX100|Y100|D1|H2|U0|;");
  TrialSetup s;
  s.steps = 10;
  s.keepHeight = 0.3;
  EXPECT_EQ(ReportJson(s, RunTrial(d, s)),
            "{\"goal\":\"walk\",\"steps\":10,\"keep_height\":0.3,\"score\":20,"
            "\"mean_x_moved\":20,\"highest_lowest_height\":100,"
            "\"lowest_mean_height_ratio\":1,\"first_contact_step\":0}");
  s.goal = Goal::WalkLeft;
  EXPECT_NE(ReportJson(s, RunTrial(d, s)).find("\"goal\":\"walk-left\",\"steps\":10,"),
            std::string::npos);
  EXPECT_NE(ReportJson(s, RunTrial(d, s)).find("\"score\":-20,"), std::string::npos);
  ASSERT_TRUE(StoreGoal("reach:12.5", s));
  EXPECT_NE(ReportJson(s, RunTrial(d, s)).find("{\"goal\":\"reach:12.5\",\"steps\":10,"),
            std::string::npos);
}

TEST(EvolveTrial, JsonNumbersReadBackExactly) {
  for (double v : {0.1, 1.0 / 3, -261.7102262056791, 1e300, 5e-324, 123456789.0, -0.5}) {
    const std::string t = JsonNumber(v);
    double back = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), back);
    ASSERT_EQ(r.ptr, t.data() + t.size()) << t;
    EXPECT_EQ(back, v) << t;
  }
  EXPECT_EQ(JsonNumber(std::numeric_limits<double>::infinity()), "null");
  EXPECT_EQ(JsonNumber(std::nan("")), "null");
  EXPECT_EQ(JsonNumber(-0.0), "0");
}

}  // namespace
}  // namespace velk
