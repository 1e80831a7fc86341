// Tests of stopping and resuming a search: a search stopped after any generation, by its
// control or by the evaluator giving up a batch, and resumed from its state (as often as
// it was stopped) scores the same batches and ends with the same result as a run that
// never stopped, for every algorithm, on one island and on several, across a migration;
// so does a search resumed from any of its checkpoints, and a body search. A state of
// other settings or damaged bytes is refused.
#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "evolve/batch.h"
#include "evolve/body.h"
#include "evolve_app/search.h"
#include "files/scene_reader.h"
#include "recording_evaluator.h"

namespace velk {
namespace {

// What a search did: the batches it scored and the generations it reported, over every
// start of it, and how it ended.
struct SearchRun {
  std::vector<std::vector<Candidate>> batches;
  std::vector<GenerationReport> reports;
  SearchResult result;
};

SearchSettings Settings(Algorithm a, unsigned islands) {
  SearchSettings s;
  s.algorithm = a;
  s.islands = islands;
  s.population = 8;
  s.seed = 11;
  s.budget = 8ULL * islands * 14;  // 14 generations, a migration after generation 10
  return s;
}

// Runs the search from `resume` (or afresh) until it ends or is stopped before generation
// `stopAt`, adding what it did to *run.
void Continue(const SearchSettings& s, const SearchControl& control, SearchRun* run) {
  RecordingEvaluator e;
  run->result = Search(
      ThreeLinks(), e, s, [&](const GenerationReport& g) { run->reports.push_back(g); }, control);
  run->batches.insert(run->batches.end(), e.batches.begin(), e.batches.end());
}

void ExpectSameRun(const SearchRun& straight, const SearchRun& resumed) {
  EXPECT_FALSE(resumed.result.stopped);
  EXPECT_EQ(resumed.result.best, straight.result.best);
  EXPECT_EQ(resumed.result.bestScore, straight.result.bestScore);
  EXPECT_EQ(resumed.result.evaluations, straight.result.evaluations);
  EXPECT_EQ(resumed.result.generations, straight.result.generations);
  EXPECT_TRUE(resumed.batches == straight.batches);
  ASSERT_EQ(resumed.reports.size(), straight.reports.size());
  for (std::size_t g = 0; g < straight.reports.size(); ++g) {
    EXPECT_EQ(resumed.reports[g].generation, straight.reports[g].generation);
    EXPECT_EQ(resumed.reports[g].best, straight.reports[g].best) << g;
    EXPECT_EQ(resumed.reports[g].mean, straight.reports[g].mean) << g;
  }
}

TEST(ResumedSearch, EndsAsTheStraightRunWhereverItWasStopped) {
  struct Case {
    std::vector<unsigned long long> stops;  // generations finished at each stop
    unsigned long long checkpointEvery;
  };
  const Case cases[] = {{{1}, 0}, {{2}, 0}, {{5}, 3}, {{11}, 0}, {{2, 11}, 4}, {{1, 2, 13}, 1}};
  for (Algorithm a : {Algorithm::PsoGen, Algorithm::Gaco, Algorithm::Random}) {
    for (unsigned islands : {1u, 3u}) {
      const SearchSettings s = Settings(a, islands);
      SearchRun straight;
      Continue(s, {}, &straight);
      ASSERT_EQ(straight.result.generations, 14u);
      for (const Case& c : cases) {
        SCOPED_TRACE(std::string(AlgorithmName(a)) + ", " + std::to_string(islands) +
                     " islands, first stop after " + std::to_string(c.stops[0]));
        SearchRun resumed;
        SearchState state;
        for (std::size_t k = 0; k <= c.stops.size(); ++k) {
          SearchControl control;
          control.checkpointEvery = c.checkpointEvery;
          control.onCheckpoint = [](const SearchState&) {};
          if (k > 0) control.resume = &state;
          if (k < c.stops.size()) {
            const unsigned long long at = c.stops[k];
            control.stopBefore = [at](unsigned long long g) { return g == at; };
          }
          Continue(s, control, &resumed);
          if (k == c.stops.size()) break;
          ASSERT_TRUE(resumed.result.stopped);
          EXPECT_EQ(resumed.result.last.generations, c.stops[k]);
          EXPECT_EQ(resumed.result.last.evaluations, c.stops[k] * 8 * islands);
          state = resumed.result.last;
        }
        ExpectSameRun(straight, resumed);
      }
    }
  }
}

TEST(ResumedSearch, EveryCheckpointResumesToTheStraightRun) {
  for (Algorithm a : {Algorithm::PsoGen, Algorithm::Gaco, Algorithm::Random}) {
    SCOPED_TRACE(AlgorithmName(a));
    const SearchSettings s = Settings(a, 2);
    std::vector<SearchState> checkpoints;
    SearchControl every3;
    every3.checkpointEvery = 3;
    every3.onCheckpoint = [&](const SearchState& state) { checkpoints.push_back(state); };
    SearchRun straight;
    Continue(s, every3, &straight);
    // After generations 0, 3, 6, 9 and 12, and at the end.
    std::vector<unsigned long long> finished;
    for (const SearchState& c : checkpoints) finished.push_back(c.generations);
    EXPECT_EQ(finished, (std::vector<unsigned long long>{1, 4, 7, 10, 13, 14}));
    for (const SearchState& c : checkpoints) {
      SCOPED_TRACE("from generation " + std::to_string(c.generations));
      SearchRun resumed;
      resumed.batches = {straight.batches.begin(),
                         straight.batches.begin() + static_cast<std::ptrdiff_t>(c.generations)};
      resumed.reports = {straight.reports.begin(),
                         straight.reports.begin() + static_cast<std::ptrdiff_t>(c.generations)};
      SearchControl control;
      control.resume = &c;
      Continue(s, control, &resumed);
      ExpectSameRun(straight, resumed);
    }
  }
}

TEST(ResumedSearch, ABatchGivenUpStopsAfterTheGenerationBefore) {
  for (Algorithm a : {Algorithm::PsoGen, Algorithm::Gaco, Algorithm::Random}) {
    for (std::size_t at : {0u, 1u, 6u}) {
      SCOPED_TRACE(std::string(AlgorithmName(a)) + " at batch " + std::to_string(at));
      const SearchSettings s = Settings(a, 3);
      SearchRun straight;
      Continue(s, {}, &straight);
      RecordingEvaluator e;
      e.throwAt = at;
      e.cancels = true;
      const SearchResult stopped = Search(ThreeLinks(), e, s, nullptr);
      ASSERT_TRUE(stopped.stopped);
      EXPECT_EQ(stopped.stopReason, "given up");
      EXPECT_EQ(stopped.last.generations, at);
      EXPECT_EQ(stopped.evaluations, at * 24);
      SearchRun resumed;
      resumed.batches = e.batches;
      resumed.reports = {straight.reports.begin(),
                         straight.reports.begin() + static_cast<std::ptrdiff_t>(at)};
      SearchControl control;
      control.resume = &stopped.last;
      Continue(s, control, &resumed);
      ExpectSameRun(straight, resumed);
    }
  }
}

TEST(ResumedSearch, AStateOfOtherSettingsOrDamagedIsRefused) {
  for (Algorithm a : {Algorithm::PsoGen, Algorithm::Gaco, Algorithm::Random}) {
    SCOPED_TRACE(AlgorithmName(a));
    SearchControl stopAt3;
    stopAt3.stopBefore = [](unsigned long long g) { return g == 3; };
    SearchRun first;
    Continue(Settings(a, 2), stopAt3, &first);
    ASSERT_TRUE(first.result.stopped);
    // Bytes that are no archive at all: a checkpoint's check sum keeps a damaged one from
    // the search.
    SearchState damaged = first.result.last;
    damaged.islands = "these are no islands";
    for (const SearchState* state : {&first.result.last, &damaged}) {
      const SearchSettings other = state == &damaged ? Settings(a, 2) : Settings(a, 3);
      SearchControl control;
      control.resume = state;
      RecordingEvaluator e;
      EXPECT_THROW(Search(ThreeLinks(), e, other, nullptr, control), std::runtime_error);
      EXPECT_TRUE(e.batches.empty());
    }
  }
}

// The Walker as a body search sees it, with its trials of a few steps.
EvolveProblem WalkerBodies(const BodyOptions& options) {
  std::ifstream file(std::string(VELK_SOURCE_DIR) + "/presets/Walker.velk", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(file)), {});
  Document loaded;
  LoadDocument(loaded, text);
  TrialSetup setup;
  setup.steps = 30;
  EvolveProblem p = MakeProblem(loaded, LinkChoice::Muscles, setup);
  p.body = std::make_shared<const BodySpace>(
      std::get<BodySpace>(BodySpace::Make(p.trialBase, options, LinkChoice::Muscles)));
  return p;
}

TEST(ResumedSearch, ABodySearchStoppedAnywhereEndsAsTheStraightRun) {
  BodyOptions wheelsAndNewLinks;
  wheelsAndNewLinks.wheels = wheelsAndNewLinks.newLinks = true;
  wheelsAndNewLinks.newLinkReach = 35;
  for (const BodyOptions& options : {BodyOptions{}, wheelsAndNewLinks}) {
    const EvolveProblem problem = WalkerBodies(options);
    ThreadBatchEvaluator evaluator(problem, 4);
    for (Algorithm a : {Algorithm::PsoGen, Algorithm::Gaco, Algorithm::Random}) {
      SearchSettings s;
      s.algorithm = a;
      s.bodies = true;
      s.population = 8;
      s.innerBudget = 32;
      s.seed = 3;
      s.budget = 8 * 32 * 6;  // six generations of eight bodies
      std::vector<GenerationReport> straightReports;
      const SearchResult straight = Search(
          problem, evaluator, s, [&](const GenerationReport& g) { straightReports.push_back(g); });
      ASSERT_EQ(straight.generations, 6u);
      for (unsigned long long stop : {1u, 2u, 5u}) {
        SCOPED_TRACE(std::string(AlgorithmName(a)) + (options.wheels ? ", wheels" : "") +
                     ", stopped after " + std::to_string(stop));
        std::vector<GenerationReport> reports;
        const auto report = [&](const GenerationReport& g) { reports.push_back(g); };
        SearchControl first;
        first.stopBefore = [stop](unsigned long long g) { return g == stop; };
        const SearchResult stopped = Search(problem, evaluator, s, report, first);
        ASSERT_TRUE(stopped.stopped);
        EXPECT_EQ(stopped.last.generations, stop);
        SearchControl second;
        second.resume = &stopped.last;
        const SearchResult resumed = Search(problem, evaluator, s, report, second);
        EXPECT_FALSE(resumed.stopped);
        EXPECT_EQ(resumed.best, straight.best);
        EXPECT_EQ(resumed.bestScore, straight.bestScore);
        EXPECT_EQ(resumed.evaluations, straight.evaluations);
        ASSERT_EQ(reports.size(), straightReports.size());
        for (std::size_t g = 0; g < reports.size(); ++g) {
          EXPECT_EQ(reports[g].best, straightReports[g].best) << g;
          EXPECT_EQ(reports[g].mean, straightReports[g].mean) << g;
          EXPECT_EQ(reports[g].valid, straightReports[g].valid) << g;
          EXPECT_EQ(reports[g].evaluations, straightReports[g].evaluations) << g;
        }
      }
    }
  }
}

}  // namespace
}  // namespace velk
