// The time left of a background search, from the pace of its generations so far, and how
// the dialog says it and the search's progress.
#include "ui/evolve_search.h"

#include <gtest/gtest.h>

namespace velk {
namespace {

// The remaining trials are priced at the mean time per trial up to the last report, less the time
// since that report. With 250 of 1000 scored in 10 s, the other 750 need 30 s; asked 4 s later
// that leaves 26, and 80 s later 30 - 80 is held at 0.
TEST(EvolveTimeLeft, ThePaceOfTheGenerationsSoFarLessTheTimeSinceTheLast) {
  using std::chrono::milliseconds;
  struct Case {
    const char* what;
    bool running;
    unsigned long long evaluations, budget;
    int reportedMs, nowMs;  // after the start
    // Empty where no estimate exists: before the first score there is no pace to extend, and an
    // ended search has no time left to state.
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

// Seconds round up and show at least 1, so 39.1 gives 40. From 90 s on, minutes round to the
// nearest, 740 s (12.33 min) giving 12; from 90 min on, hours are split off.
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

// Muscle searches count trials against the budget. Body searches count generations by the length
// of the score history: two entries read as 2 of 5.
TEST(EvolveProgressText, TrialsOrGenerationsThenTheScoresOfTheLast) {
  struct Case {
    const char* what;
    bool running, stopped, bodies;
    std::vector<double> best, mean;
    const char* want;
  };
  const Case cases[] = {
      {"muscles, before the first generation",
       true,
       false,
       false,
       {},
       {},
       "Searching: 0 of 640 trials"},
      {"muscles, searching",
       true,
       false,
       false,
       {500, 812.34},
       {100, 402.15},
       "Searching: 128 of 640 trials, best 812.3, mean 402.1"},
      {"muscles, stopped",
       false,
       true,
       false,
       {-3.25},
       {-7.96},
       "Stopped: 128 of 640 trials, best -3.2, mean -8.0"},
      {"muscles, done",
       false,
       false,
       false,
       {1, 2},
       {0.05, 0.06},
       "Done: 128 of 640 trials, best 2.0, mean 0.1"},
      {"bodies, before the first generation",
       true,
       false,
       true,
       {},
       {},
       "Searching: 0 of 5 generations"},
      {"bodies, done",
       false,
       false,
       true,
       {900, 975.46},
       {150, 194.6},
       "Done: 2 of 5 generations, best 975.5, mean 194.6 over 59 of 64 bodies"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EvolveProgress p;
    p.running = c.running;
    p.stopped = c.stopped;
    p.bodies = c.bodies;
    p.evaluations = c.best.empty() ? 0 : 128;
    p.budget = 640;
    p.generations = 5;
    // Set in every case, so the muscles rows also show that the count of valid bodies stays out of
    // their text.
    p.valid = 59;
    p.population = 64;
    p.best = c.best;
    p.mean = c.mean;
    // back() needs a non-empty vector, so bestScore keeps its default before the first generation.
    if (!c.best.empty()) p.bestScore = c.best.back();
    EXPECT_EQ(ProgressText(p), c.want);
  }
}

}  // namespace
}  // namespace velk
