// Shaping the picked link's muscle on the strip, and the cycle's buttons.
#include "editor/strip_controls.h"

#include <gtest/gtest.h>

#include "editor_fixture.h"

namespace velk::test {
namespace {

// Each test starts with a single picked link, calls a strip or button command directly and reads
// back the link, the speed or the control state. A left click writes timing and strength together;
// a right click writes the half width, measured from the current timing. StripMouse acts only
// while DragState is LinkPicked and CurrentLink names a link in use, so SetUp sets both once the
// link exists.
class StripTest : public EditorTest {
 protected:
  // Link 1 picked, timing 50, pspan 40, stren 0.
  void SetUp() override {
    // The ends lie 30 by 40 apart, a distance of 50, which matches the link's Leng.
    NextVertex(s.doc, {.X = 0, .Y = 0});
    NextVertex(s.doc, {.X = 30, .Y = 40});
    ASSERT_TRUE(AddLink2(
        s.doc,
        {.id1 = 1, .id2 = 2, .Leng = 50, .Tens = 0.9f, .timing = 50, .pspan = 40, .phase = 1}));
    s.interaction.DragState = LinkPicked;
    s.interaction.CurrentLink = 1;
  }
  Link& link() { return s.doc.Links[1]; }
};

struct LeftCase {
  float x, y;
  std::int16_t timing;
  float stren;
};
// Timing is x - 2 with halves rounded to even (3.5 gives 1.5, then 2) and wrapped by 200, so x 1
// gives -1, then 199. A timing of 200 stays: 202 gives 200, 203 gives 1. Strength is 19 - y,
// unrounded.
constexpr LeftCase kLeftCases[] = {
    {0, 19, 198, 0},  {1, 19, 199, 0},    {2, 30, 0, -11},     {52, 4, 50, 15},
    {2.5f, 0, 0, 19}, {3.5f, 19, 2, 0},   {202, 19, 200, 0},   {203, 19, 1, 0},
    {-198, 19, 0, 0}, {-400, 19, 198, 0}, {1e30f, 19, 200, 0}, {12.25f, 18.5f, 10, 0.5f},
};

TEST_F(StripTest, LeftButtonSetsTimingAndStrength) {
  for (const LeftCase& t : kLeftCases) {
    StripMouse(s.doc, s.interaction, LeftButton, t.x, t.y);
    EXPECT_EQ(link().timing, t.timing) << t.x;
    EXPECT_EQ(link().stren, t.stren) << t.y;
    EXPECT_EQ(link().pspan, 40);
  }
}

// The half width is the rounded distance from the apex, capped at 100: 92.5 gives 40.5, then 40;
// -98 gives 150, then 100.
struct RightCase {
  float x;
  std::int16_t pspan;
};
// The timing stays 50, so the apex column is 52.
constexpr RightCase kRightCases[] = {
    {52, 0},    {92, 40},   {12, 40},   {92.5f, 40}, {93.5f, 42},
    {152, 100}, {202, 100}, {-98, 100}, {151, 99},
};

TEST_F(StripTest, RightButtonSetsTheHalfWidthUpTo100) {
  for (const RightCase& t : kRightCases) {
    StripMouse(s.doc, s.interaction, RightButton, t.x, 5);
    EXPECT_EQ(link().pspan, t.pspan) << t.x;
    EXPECT_EQ(link().timing, 50);
    EXPECT_EQ(link().stren, 0.0f);
  }
}

TEST_F(StripTest, NothingChangesWithoutALivePickedLinkOrWithOtherButtons) {
  const std::string before = digest();
  // Two buttons held together count as neither. A left click here would set timing 98 and strength
  // 14.
  for (int buttons : {0, int{MiddleButton}, LeftButton | RightButton, LeftButton | MiddleButton})
    StripMouse(s.doc, s.interaction, buttons, 100, 5);
  EXPECT_EQ(digest(), before);

  for (std::uint8_t state : {Idle, Linking, Dragging}) {
    s.interaction.DragState = state;
    StripMouse(s.doc, s.interaction, LeftButton, 100, 5);
    StripMouse(s.doc, s.interaction, RightButton, 100, 5);
  }
  s.interaction.DragState = LinkPicked;
  link().InUse = kFalse;  // deleted while picked
  StripMouse(s.doc, s.interaction, LeftButton, 100, 5);
  link().InUse = kTrue;
  // Just outside the link slots 1 to 200, and a negative.
  for (std::int16_t k : {0, -3, 201}) {
    s.interaction.CurrentLink = k;
    StripMouse(s.doc, s.interaction, LeftButton, 100, 5);
  }
  s.interaction.CurrentLink = 1;
  EXPECT_EQ(digest(), before);
}

TEST_F(StripTest, PauseTogglesTheHighlightAndMovesTheFocus) {
  PauseCommand(s.interaction, c);
  EXPECT_EQ(s.interaction.Paused, kTrue);
  EXPECT_TRUE(c.pauseHighlight);
  PauseCommand(s.interaction, c);
  EXPECT_EQ(s.interaction.Paused, kFalse);
  EXPECT_FALSE(c.pauseHighlight);
  EXPECT_EQ(c.focusDummyCount, 2);
}

TEST_F(StripTest, ReverseTwiceRestoresSpeedAndLabel) {
  ReverseCommand(s.doc, c);
  EXPECT_EQ(s.doc.settings.MuscleSpeed, -3.0f);
  EXPECT_EQ(c.speedLabel, "Spd: -3");
  ReverseCommand(s.doc, c);
  EXPECT_EQ(s.doc.settings.MuscleSpeed, 3.0f);
  EXPECT_EQ(c.speedLabel, "Spd: 3");
}

TEST_F(StripTest, SpeedStepsByOneWithoutBounds) {
  for (int i = 0; i < 3; ++i) SpeedDownCommand(s.doc, c);
  EXPECT_EQ(s.doc.settings.MuscleSpeed, 0.0f);
  EXPECT_EQ(c.speedLabel, "Spd: 0");
  SpeedDownCommand(s.doc, c);
  EXPECT_EQ(c.speedLabel, "Spd: -1");
  // Set directly to show that a step keeps the fraction.
  s.doc.settings.MuscleSpeed = 2.5f;
  SpeedUpCommand(s.doc, c);
  EXPECT_EQ(s.doc.settings.MuscleSpeed, 3.5f);
  EXPECT_EQ(c.speedLabel, "Spd: 3.5");
}

}  // namespace
}  // namespace velk::test
