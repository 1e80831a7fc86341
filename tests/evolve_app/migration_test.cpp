// Tests of the migration between islands: the generations after which it happens, and on
// the ring which individual of which island replaces which of the next.
#include "evolve_app/migration.h"

#include <gtest/gtest.h>

#include <pagmo/population.hpp>
#include <pagmo/problem.hpp>
#include <pagmo/types.hpp>
#include <utility>
#include <vector>

#include "evolve_app/search.h"

namespace velk {
namespace {

// One variable in 0..100; the fitness is whatever the test sets.
struct Line {
  pagmo::vector_double fitness(const pagmo::vector_double& x) const { return {x[0]}; }
  std::pair<pagmo::vector_double, pagmo::vector_double> get_bounds() const { return {{0}, {100}}; }
};

// An island whose individual k has decision variable and fitness values[k].
pagmo::population Island(const std::vector<double>& values) {
  pagmo::population p{pagmo::problem{Line{}}};
  for (double v : values) p.push_back({v}, {v});
  return p;
}

std::vector<double> Fitnesses(const pagmo::population& p) {
  std::vector<double> f;
  for (const pagmo::vector_double& v : p.get_f()) f.push_back(v[0]);
  return f;
}

TEST(Migration, HappensAfterEveryIntervalthGeneration) {
  const struct {
    unsigned long long generation;
    bool migrates;
  } cases[] = {
      {0, false},  // the first populations
      {1, false},
      {kMigrationInterval - 1, false},
      {kMigrationInterval, true},
      {kMigrationInterval + 1, false},
      {2 * kMigrationInterval, true},
      {7 * kMigrationInterval, true},
      {7 * kMigrationInterval + 3, false},
  };
  for (const auto& c : cases) EXPECT_EQ(MigratesAfter(c.generation), c.migrates) << c.generation;
}

TEST(Migration, EachIslandsBestReplacesTheWorstOfTheNextWhenBetter) {
  // Fitnesses are minimised: the best is the lowest.
  const struct {
    const char* what;
    std::vector<std::vector<double>> before, after;
  } cases[] = {
      {"a ring of three: 0 -> 1 -> 2 -> 0",
       {{5, 9, 7}, {4, 6, 8}, {3, 2, 10}},
       {{5, 2, 7}, {4, 6, 5}, {3, 2, 4}}},
      {"the best passed on is the island's own, chosen before any move",
       {{1, 50, 60}, {40, 30, 70}, {20, 25, 80}},
       {{1, 50, 20}, {40, 30, 1}, {20, 25, 30}}},
      {"a migrant no better than the worst leaves the island as it is",
       {{9, 9}, {1, 2}},
       {{1, 9}, {1, 2}}},
      {"an equal fitness is no better", {{3, 4}, {4, 5}}, {{3, 4}, {4, 3}}},
      {"of equal fitnesses the first is the best and the first the worst",
       {{2, 2, 6, 6}, {1, 7, 7, 1}},
       {{2, 2, 1, 6}, {1, 2, 7, 1}}},
      {"one island: nothing moves", {{3, 1, 2}}, {{3, 1, 2}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<pagmo::population> islands;
    for (const auto& values : c.before) islands.push_back(Island(values));
    MigrateRing(islands);
    ASSERT_EQ(islands.size(), c.after.size());
    for (std::size_t i = 0; i < islands.size(); ++i) {
      EXPECT_EQ(Fitnesses(islands[i]), c.after[i]) << "island " << i;
      // The decision vector moves with its fitness.
      for (std::size_t k = 0; k < islands[i].size(); ++k)
        EXPECT_EQ(islands[i].get_x()[k][0], c.after[i][k]) << "island " << i << ", " << k;
    }
  }
}

TEST(Migration, EmptyIslandsNeitherSendNorReceive) {
  std::vector<pagmo::population> islands{Island({5, 1}), pagmo::population{pagmo::problem{Line{}}},
                                         Island({8, 3})};
  MigrateRing(islands);
  EXPECT_EQ(Fitnesses(islands[0]), (std::vector<double>{3, 1}));  // island 2's best
  EXPECT_EQ(islands[1].size(), 0u);
  EXPECT_EQ(Fitnesses(islands[2]), (std::vector<double>{8, 3}));  // island 1 sent nothing
}

}  // namespace
}  // namespace velk
