// Tests of the problem and batch evaluation: a saved result replays to the very score of
// its evaluation, the saved text differs from the input only in the chosen fields, and a
// batch gives the same scores in candidate order on any number of threads.
#include "evolve/problem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/batch_physics.h"
#include "evolve/batch.h"
#include "files/scene_reader.h"
#include "files/scene_writer.h"
#include "scene_records.h"

namespace velk {
namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

Document Load(std::string_view text) {
  Document d;
  LoadDocument(d, text);
  return d;
}

std::string Preset(const char* name) {
  return ReadFile(std::string(VELK_SOURCE_DIR) + "/presets/" + name + ".velk");
}

// A candidate drawn from the bounds with a fixed seed.
Candidate Draw(std::size_t genes, std::mt19937& rng) {
  const Candidate lo = LowerBounds(genes / kGenesPerLink);
  const Candidate hi = UpperBounds(genes / kGenesPerLink);
  Candidate c(genes);
  for (std::size_t g = 0; g < genes; ++g)
    c[g] = std::uniform_int_distribution<int>(lo[g], hi[g])(rng);
  return c;
}

bool SameResult(const TrialResult& a, const TrialResult& b) {
  return a.score == b.score && a.meanXMoved == b.meanXMoved && a.highestLowest == b.highestLowest &&
         a.lowestHeightRatio == b.lowestHeightRatio && a.rejected == b.rejected;
}

// A scene whose numbers need more digits than the file keeps: a load of the saved text is
// not the document first loaded. The trial of a saved result must still replay exactly.
const char* kLongDigits =
    "G0.4;A0.01;C3;VX60.123456789|Y35.98765432|D1|H0.1234567890123456789|U0|;"
    "VX90.55555555|Y35.1|D2|;VX75.3333333|Y61.7777777|D3|;"
    "LA1|B2|L30.4444444|T0.9|S40|N10|M50|P1|;LA2|B3|L29.9999999|T0.9|S30|N-5|M150|P1|;"
    "LA3|B1|L30.1234567|T0.9|S40|N0|M180|P1|;";

TEST(EvolveProblem, SavedResultReplaysExactly) {
  for (const std::string& text : {std::string(kLongDigits), Preset("Walker")}) {
    for (const TrialSetup& setup :
         {TrialSetup{Goal::Walk, 300, 0}, TrialSetup{Goal::Jump, 300, 0.2}}) {
      const EvolveProblem p = MakeProblem(Load(text), LinkChoice::All, setup);
      std::mt19937 rng(7);
      for (int k = 0; k < 4; ++k) {
        const Candidate c = Draw(p.genes(), rng);
        const TrialResult found = p.Run(c);
        const TrialResult replay = RunTrial(Load(p.ResultText(c)), setup);
        EXPECT_TRUE(SameResult(found, replay)) << found.score << " vs " << replay.score;
        // The trial's start, which Watch Trial runs in the window, is the saved scene's load.
        EXPECT_TRUE(p.TrialStart(c) == Load(p.ResultText(c)));
        if (setup.keepHeight == 0) {
          EXPECT_NE(found.score, 0);
        }
      }
    }
  }
  // For the long digits the load of the saved text differs from the first load, so the
  // replay above needed the trial's own base.
  const Document loaded = Load(kLongDigits);
  EXPECT_NE(Load(SceneText(loaded)), loaded);
}

TEST(EvolveProblem, ResultDiffersOnlyInChosenFields) {
  const Document loaded = Load(Preset("Walker"));
  for (LinkChoice choice : {LinkChoice::Muscles, LinkChoice::All}) {
    SCOPED_TRACE(LinkChoiceName(choice));
    const EvolveProblem p = MakeProblem(loaded, choice, TrialSetup{});
    EXPECT_EQ(p.links.size(), choice == LinkChoice::All ? 23u : 8u);
    std::mt19937 rng(3);
    const Candidate c = Draw(p.genes(), rng);
    std::vector<test::FieldChange> changes;
    ASSERT_TRUE(test::ChangedFields(SceneText(loaded), p.ResultText(c), &changes));
    for (const test::FieldChange& f : changes) {
      // Only the S (pspan), N (stren) and M (timing) fields of a chosen link may change.
      const bool chosen =
          std::count(p.links.begin(), p.links.end(), static_cast<std::int16_t>(f.linkIndex)) > 0;
      EXPECT_TRUE(chosen && f.after.size() > 0 &&
                  std::string("SNM").find(f.after[0]) != std::string::npos)
          << "record " << f.record << ": " << f.before << " -> " << f.after;
    }
    const std::size_t changedFields = changes.size();
    EXPECT_GT(changedFields, p.links.size());  // the candidate did change the links
  }
}

TEST(EvolveBatch, GroupSizes) {
  struct Case {
    std::size_t left, parts, size;
  };
  const std::size_t L = kBatchLanes, B = kBatchBlock;
  const Case cases[] = {
      {1, 1, 1},  // fewer than a block: all of them
      {B - 1, 1, B - 1},
      {B, 1, B},                  // one block
      {L, 1, L},                  // a whole group
      {L + B - 1, 1, L + B - 1},  // a rest smaller than a block joins the group
      {L + B, 1, L},              // a rest of a block stays a group of its own
      {1024, 30, L},              // many left for each part: whole groups
      {240, 30, B},               // one block per part
      {B + 3, 30, B + 3},         // near the end: the rest joins the last block
      {B * 2 + 1, 30, B},
      {5, 30, 5},
      {64, 0, L},  // no parts counts as one
  };
  for (const Case& c : cases)
    EXPECT_EQ(NextGroupSize(c.left, c.parts), c.size) << c.left << " for " << c.parts;
  // Cutting whole batches: groups of at least a block (unless the batch is smaller) and at
  // most a group and a rest, that cover the batch.
  for (std::size_t n : {1u, 7u, 8u, 9u, 64u, 100u, 240u, 1000u, 1024u})
    for (std::size_t parts : {1u, 2u, 16u, 30u}) {
      std::size_t done = 0;
      while (done < n) {
        const std::size_t g = NextGroupSize(n - done, parts);
        ASSERT_GE(g, std::min(n, B)) << n << " " << parts;
        ASSERT_LE(g, L + B - 1) << n << " " << parts;
        done += g;
      }
      EXPECT_EQ(done, n);
    }
}

TEST(EvolveBatch, SameScoresInOrderOnAnyThreads) {
  const EvolveProblem p =
      MakeProblem(Load(Preset("Jumper")), LinkChoice::Muscles, TrialSetup{Goal::Jump, 200, 0.0});
  std::mt19937 rng(11);
  std::vector<std::vector<Candidate>> batches;
  for (std::size_t n : {0u, 1u, 7u, 40u, 101u}) {
    std::vector<Candidate> b;
    for (std::size_t i = 0; i < n; ++i) b.push_back(Draw(p.genes(), rng));
    batches.push_back(b);
  }
  for (unsigned threads : {1u, 3u, 8u}) {
    SCOPED_TRACE(threads);
    ThreadBatchEvaluator eval(p, threads);
    EXPECT_EQ(eval.threads(), threads);
    for (const auto& b : batches) {  // one evaluator serves batch after batch
      std::vector<double> expected(b.size());
      EvaluateRange(p, b, 0, b.size(), expected.data());
      EXPECT_EQ(eval.Evaluate(b), expected);
      // Long enough between batches for the workers to fall asleep: the next batch must
      // wake them (a lost wake-up hangs here).
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      EXPECT_EQ(eval.Evaluate(b), expected);
    }
  }
  // The scores differ between candidates: the order is really checked.
  std::vector<double> s(batches[3].size());
  EvaluateRange(p, batches[3], 0, s.size(), s.data());
  EXPECT_GT(std::set<double>(s.begin(), s.end()).size(), 10u);
}

}  // namespace
}  // namespace velk
