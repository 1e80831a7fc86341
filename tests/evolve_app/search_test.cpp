// Tests of the search on islands with an evaluator that records its batches: each
// generation of every island is one batch, island after island; the first island searches
// as a single population does until the first migration, after which the migrants change
// it; the evaluator's exception ends the search.
#include "evolve_app/search.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <stdexcept>
#include <vector>

#include "evolve/batch.h"
#include "evolve/problem.h"
#include "recording_evaluator.h"

namespace velk {
namespace {

// Candidates [first, first + count) of a batch.
std::vector<Candidate> Slice(const std::vector<Candidate>& batch, std::size_t first,
                             std::size_t count) {
  return {batch.begin() + static_cast<std::ptrdiff_t>(first),
          batch.begin() + static_cast<std::ptrdiff_t>(first + count)};
}

TEST(IslandSearch, EveryGenerationOfAllIslandsIsOneBatch) {
  const EvolveProblem problem = ThreeLinks();
  for (Algorithm a : {Algorithm::PsoGen, Algorithm::Gaco, Algorithm::Random}) {
    SCOPED_TRACE(AlgorithmName(a));
    SearchSettings s;
    s.algorithm = a;
    s.islands = 3;
    s.population = 8;
    s.budget = 24 * 25 + 23;  // 25 generations; the rest buys no further one
    RecordingEvaluator e;
    std::vector<GenerationReport> reports;
    const SearchResult r =
        Search(problem, e, s, [&](const GenerationReport& g) { reports.push_back(g); });
    EXPECT_EQ(r.generations, 25u);
    EXPECT_EQ(r.evaluations, 600u);
    ASSERT_EQ(e.batches.size(), 25u);
    ASSERT_EQ(reports.size(), 25u);
    for (std::size_t g = 0; g < e.batches.size(); ++g) {
      EXPECT_EQ(e.batches[g].size(), 24u) << g;
      EXPECT_EQ(reports[g].generation, g);
      EXPECT_EQ(reports[g].evaluations, 24 * (g + 1));
    }
  }
}

TEST(IslandSearch, FirstIslandSearchesAsOnePopulationUntilTheFirstMigration) {
  const EvolveProblem problem = ThreeLinks();
  for (Algorithm a : {Algorithm::PsoGen, Algorithm::Gaco}) {
    SCOPED_TRACE(AlgorithmName(a));
    SearchSettings one;
    one.algorithm = a;
    one.population = 8;
    one.seed = 3;
    one.budget = 8 * 15;
    SearchSettings four = one;
    four.islands = 4;
    four.budget = 32 * 15;
    RecordingEvaluator single, islands;
    Search(problem, single, one, nullptr);
    Search(problem, islands, four, nullptr);
    ASSERT_EQ(single.batches.size(), 15u);
    ASSERT_EQ(islands.batches.size(), 15u);
    // Generations 0 to kMigrationInterval: island 0 is the single population; the other
    // islands search with seeds of their own.
    for (std::size_t g = 0; g <= kMigrationInterval; ++g) {
      EXPECT_EQ(Slice(islands.batches[g], 0, 8), single.batches[g]) << g;
      for (std::size_t i = 1; i < 4; ++i)
        EXPECT_NE(Slice(islands.batches[g], 8 * i, 8), single.batches[g]) << g << ", " << i;
    }
    // The last island's best has replaced island 0's worst after generation 10.
    EXPECT_NE(Slice(islands.batches[kMigrationInterval + 1], 0, 8),
              single.batches[kMigrationInterval + 1]);
  }
}

TEST(IslandSearch, RandomSearchDrawsEachIslandFromItsOwnGenerator) {
  const EvolveProblem problem = ThreeLinks();
  SearchSettings one;
  one.algorithm = Algorithm::Random;
  one.population = 8;
  one.budget = 8 * 4;
  SearchSettings two = one;
  two.islands = 2;
  two.budget = 16 * 4;
  RecordingEvaluator single, islands;
  Search(problem, single, one, nullptr);
  Search(problem, islands, two, nullptr);
  ASSERT_EQ(islands.batches.size(), 4u);
  for (std::size_t g = 0; g < 4; ++g) {
    EXPECT_EQ(Slice(islands.batches[g], 0, 8), single.batches[g]) << g;
    EXPECT_NE(Slice(islands.batches[g], 8, 8), single.batches[g]) << g;
  }
}

TEST(IslandSearch, IslandSeedsDependOnTheSeedAndTheIslandAlone) {
  EXPECT_EQ(IslandSeed(42, 0), 42u);
  EXPECT_EQ(IslandSeed(42, 5), IslandSeed(42, 5));
  EXPECT_NE(IslandSeed(42, 1), IslandSeed(42, 2));
  EXPECT_NE(IslandSeed(42, 1), IslandSeed(43, 1));
  EXPECT_NE(IslandSeed(42, 1), 42u);
}

TEST(IslandSearch, TheEvaluatorsExceptionEndsTheSearch) {
  const EvolveProblem problem = ThreeLinks();
  for (Algorithm a : {Algorithm::PsoGen, Algorithm::Gaco, Algorithm::Random}) {
    for (std::size_t at : {0u, 3u}) {
      SCOPED_TRACE(std::string(AlgorithmName(a)) + " at batch " + std::to_string(at));
      SearchSettings s;
      s.algorithm = a;
      s.islands = 5;
      s.population = 8;
      s.budget = 40 * 20;
      RecordingEvaluator e;
      e.throwAt = at;
      EXPECT_THROW(Search(problem, e, s, nullptr), std::runtime_error);
      EXPECT_EQ(e.batches.size(), at);
    }
  }
}

}  // namespace
}  // namespace velk
