// The optimiser's trials through the lock-step batch step: for the presets' bodies and every
// goal, each candidate's result from a group (whole batches of lanes, a padded last batch,
// a remainder run one by one) is bit for bit the result of its own trial, behaviour
// descriptors included.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "core/batch_physics.h"
#include "evolve/problem.h"
#include "evolve/trial.h"
#include "files/scene_reader.h"

namespace velk {
namespace {

Document LoadPreset(const char* name) {
  std::ifstream f(std::string(VELK_SOURCE_DIR) + "/presets/" + name + ".velk", std::ios::binary);
  const std::string text(std::istreambuf_iterator<char>(f), {});
  Document d;
  LoadDocument(d, text);
  return d;
}

std::uint64_t Bits(double v) { return std::bit_cast<std::uint64_t>(v); }

TEST(EvolveBatchTrials, EachResultIsItsOwnTrials) {
  struct Case {
    const char* preset;
    Goal goal;
    double keepHeight;
    bool descriptors;
  };
  const Case cases[] = {
      {"Walker", Goal::Walk, 0.0, true},
      {"Jumper", Goal::Jump, 0.0, true},
      {"Dancer", Goal::WalkLeft, 0.6, false},
      {"Unicycle", Goal::Walk, 0.9, true},
  };
  std::mt19937 rng(15);
  long rejected = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.preset);
    TrialSetup setup{c.goal, 150, c.keepHeight};
    setup.descriptors = c.descriptors;
    const EvolveProblem p = MakeProblem(LoadPreset(c.preset), LinkChoice::Muscles, setup);
    ASSERT_GT(p.genes(), 0u);
    const Candidate lo = LowerBounds(p.links.size());
    const Candidate hi = UpperBounds(p.links.size());
    // Sizes around the lanes: none, a remainder only, one block, whole batches and more,
    // a rest smaller than a block that joins the group before it.
    for (std::size_t n :
         {std::size_t{0}, std::size_t{5}, std::size_t{kBatchBlock}, std::size_t{kBatchLanes},
          std::size_t{kBatchLanes + 11}, std::size_t{kBatchLanes + 5}}) {
      SCOPED_TRACE(n);
      std::vector<Candidate> batch(n, Candidate(p.genes()));
      for (Candidate& cand : batch)
        for (std::size_t g = 0; g < cand.size(); ++g)
          cand[g] = std::uniform_int_distribution<int>(lo[g], hi[g])(rng);
      const std::vector<TrialResult> got = p.RunRange(batch, 0, n);
      ASSERT_EQ(got.size(), n);
      for (std::size_t i = 0; i < n; ++i) {
        const TrialResult want = p.Run(batch[i]);
        EXPECT_EQ(Bits(got[i].score), Bits(want.score)) << i;
        EXPECT_EQ(Bits(got[i].meanXMoved), Bits(want.meanXMoved)) << i;
        EXPECT_EQ(Bits(got[i].highestLowest), Bits(want.highestLowest)) << i;
        EXPECT_EQ(Bits(got[i].lowestHeightRatio), Bits(want.lowestHeightRatio)) << i;
        EXPECT_EQ(got[i].rejected, want.rejected) << i;
        EXPECT_EQ(Bits(got[i].meanHeight), Bits(want.meanHeight)) << i;
        EXPECT_EQ(Bits(got[i].dutyFactor), Bits(want.dutyFactor)) << i;
        EXPECT_EQ(Bits(got[i].meanSpeed), Bits(want.meanSpeed)) << i;
        EXPECT_EQ(got[i].directionChanges, want.directionChanges) << i;
        rejected += want.rejected;
      }
    }
  }
  EXPECT_GT(rejected, 0);  // the keep-height cases reject some candidates
}

}  // namespace
}  // namespace velk
