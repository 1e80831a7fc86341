// The time left of a background search, from the pace of its generations so far, and how
// the dialog says it.
#include "ui/evolve_search.h"

#include <gtest/gtest.h>

namespace velk {
namespace {

TEST(EvolveTimeLeft, ThePaceOfTheGenerationsSoFarLessTheTimeSinceTheLast) {
  using std::chrono::milliseconds;
  struct Case {
    const char* what;
    bool running;
    unsigned long long evaluations, budget;
    int reportedMs, nowMs;  // after the start
    std::optional<double> expected;
  };
  const Case cases[] = {
      {"before the first generation", true, 0, 1000, 0, 5000, std::nullopt},
      {"a quarter in 10 s", true, 250, 1000, 10000, 10000, 30.0},
      {"4 s after that generation", true, 250, 1000, 10000, 14000, 26.0},
      {"long after it: never below 0", true, 250, 1000, 10000, 90000, 0.0},
      {"the last generation scored", true, 1000, 1000, 8000, 8000, 0.0},
      {"ended", false, 500, 1000, 10000, 10000, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EvolveProgress p;
    p.running = c.running;
    p.evaluations = c.evaluations;
    p.budget = c.budget;
    p.reported = p.started + milliseconds(c.reportedMs);
    const std::optional<double> left = SecondsLeft(p, p.started + milliseconds(c.nowMs));
    ASSERT_EQ(left.has_value(), c.expected.has_value());
    if (left) {
      EXPECT_DOUBLE_EQ(*left, *c.expected);
    }
  }
}

TEST(EvolveTimeLeft, SecondsThenMinutesThenHours) {
  const std::pair<double, const char*> cases[] = {
      {0, "about 1 s left"},
      {0.2, "about 1 s left"},
      {39.1, "about 40 s left"},
      {89.9, "about 90 s left"},
      {90, "about 2 min left"},
      {12 * 60 + 20, "about 12 min left"},
      {89 * 60, "about 89 min left"},
      {90 * 60, "about 1 h 30 min left"},
      {3 * 3600 + 5 * 60, "about 3 h 5 min left"},
  };
  for (const auto& [seconds, text] : cases) EXPECT_EQ(TimeLeftText(seconds), text) << seconds;
}

}  // namespace
}  // namespace velk
