#include "evolve_app/search.h"

#include <tbb/global_control.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <pagmo/algorithm.hpp>
#include <pagmo/algorithms/gaco.hpp>
#include <pagmo/algorithms/pso_gen.hpp>
#include <pagmo/batch_evaluators/member_bfe.hpp>
#include <pagmo/bfe.hpp>
#include <pagmo/population.hpp>
#include <pagmo/problem.hpp>
#include <pagmo/types.hpp>
#include <random>
#include <utility>

#include "body_search.h"
#include "evolve_app/migration.h"
#include "island_archive.h"
#include "island_threads.h"
#include "muscles_udp.h"

namespace velk {
namespace {

// Scores every batch through the evaluator, numbers the generations, keeps the best
// candidate seen (the first of equal scores) and reports each generation. Before each
// batch it asks whether to stop, and throws BatchCancelled if so.
class Tracker {
 public:
  Tracker(BatchEvaluator& e, const std::function<void(const GenerationReport&)>& report,
          const SearchControl& control)
      : evaluator_(e), report_(report), control_(control), result_(ResultOf(control.resume)) {}

  std::vector<double> Score(const std::vector<Candidate>& batch) {
    if (control_.stopBefore && control_.stopBefore(result_.generations)) throw BatchCancelled();
    std::vector<double> scores = evaluator_.Evaluate(batch);
    double sum = 0;
    for (std::size_t i = 0; i < batch.size(); ++i) {
      sum += scores[i];  // in candidate order: the mean has the same bits every run
      if (result_.evaluations + i == 0 || scores[i] > result_.bestScore) {
        result_.bestScore = scores[i];
        result_.best = batch[i];
      }
    }
    result_.evaluations += batch.size();
    GenerationReport g;
    g.generation = result_.generations++;
    g.evaluations = result_.evaluations;
    g.best = result_.bestScore;
    g.mean = batch.empty() ? 0 : sum / static_cast<double>(batch.size());
    if (report_) report_(g);
    return scores;
  }

  // The state after the last finished generation, its islands as given.
  SearchState State(std::string islands) const { return StateOf(result_, std::move(islands)); }
  // A checkpoint after generation g (just finished) when one is due, or at the end.
  void Checkpoint(unsigned long long g, bool end, const std::function<std::string()>& islands) {
    if (control_.checkpointAfter(g, end)) control_.onCheckpoint(State(islands()));
  }
  bool checkpointDue(unsigned long long g) const {
    return control_.checkpointEvery > 0 && g % control_.checkpointEvery == 0;
  }

  SearchResult& result() { return result_; }

 private:
  BatchEvaluator& evaluator_;
  const std::function<void(const GenerationReport&)>& report_;
  const SearchControl& control_;
  SearchResult result_;
};

// The islands' populations and algorithms, either new or as a checkpoint left them, with
// their problems scoring through `threads`.
std::vector<PagmoIsland> StartIslands(IslandThreads& threads, std::size_t genes,
                                      const SearchSettings& s, const SearchState* resume) {
  std::vector<PagmoIsland> islands(s.islands);
  if (resume != nullptr && resume->generations > 0) {
    islands = LoadIslands(resume->islands);
    if (islands.size() != s.islands) throw std::runtime_error("the islands are of other settings");
    for (PagmoIsland& island : islands) {
      auto* udp = island.population.get_problem().extract<MusclesUdp>();
      if (udp == nullptr || udp->genes != genes || island.population.size() != s.population)
        throw std::runtime_error("the islands are of another problem");
      udp->islands = &threads;
    }
    return islands;
  }
  // The first generation: every island's random population.
  threads.Run([&](std::size_t i) {
    const unsigned seed = IslandSeed(s.seed, static_cast<unsigned>(i));
    const MusclesUdp udp{&threads, i, genes, s.algorithm == Algorithm::Gaco};
    islands[i].population =
        pagmo::population{pagmo::problem{udp}, pagmo::bfe{pagmo::member_bfe{}}, s.population, seed};
    islands[i].algorithm = IslandAlgorithm(s, seed);
  });
  return islands;
}

// gaco or pso_gen on every island, one generation at a time: each island's step on a
// thread of its own, the generation's candidates of all islands scored as one batch, and
// a migration after every kMigrationInterval-th generation. Each island keeps a copy of
// itself after each finished generation: a stop gives up the generation under way, whose
// steps have changed their algorithms in part.
void PagmoSearch(Tracker& t, std::size_t genes, const SearchSettings& s,
                 const SearchControl& control) {
  // pagmo checks each batch's decision vectors with TBB's parallel loops, which would
  // start a pool of threads beside --threads: the checks run on the island threads.
  const tbb::global_control oneThread(tbb::global_control::max_allowed_parallelism, 1);
  IslandThreads threads(s.islands,
                        [&t](const std::vector<Candidate>& batch) { return t.Score(batch); });
  std::vector<PagmoIsland> islands;
  try {
    islands = StartIslands(threads, genes, s, control.resume);
  } catch (const BatchCancelled& stop) {
    t.result().stopped = true;  // before the first generation: nothing to keep
    t.result().stopReason = stop.what();
    return;
  }
  std::vector<PagmoIsland> finished = islands;
  const auto saved = [&] { return SaveIslands(finished); };
  const unsigned long long generations = GenerationsOf(s);
  unsigned long long g = t.result().generations;
  if (control.resume == nullptr || control.resume->generations == 0)
    t.Checkpoint(0, generations == 1, saved);
  // The generations up to the next migration or checkpoint in one run: an island goes on
  // with its next generation as soon as its scores are back, and the islands rest together
  // for the migration.
  while (g < generations) {
    unsigned long long last = g;
    while (last + 1 < generations && !MigratesAfter(last) && !t.checkpointDue(last)) ++last;
    try {
      threads.Run([&](std::size_t i) {
        for (unsigned long long k = g; k <= last; ++k) {
          islands[i].population = islands[i].algorithm.evolve(islands[i].population);
          finished[i] = islands[i];
        }
      });
    } catch (const BatchCancelled& stop) {
      t.result().stopped = true;
      t.result().stopReason = stop.what();
      t.result().last = t.State(SaveIslands(finished));
      return;
    }
    if (MigratesAfter(last)) {
      std::vector<pagmo::population> populations;
      for (PagmoIsland& island : islands) populations.push_back(std::move(island.population));
      MigrateRing(populations);
      for (std::size_t i = 0; i < islands.size(); ++i) {
        islands[i].population = std::move(populations[i]);
        finished[i].population = islands[i].population;
      }
    }
    t.Checkpoint(last, last + 1 == generations, saved);
    g = last + 1;
  }
}

// Uniform whole-number candidates, a generation at a time, each island's from its own
// generator.
void RandomSearch(Tracker& t, std::size_t genes, const SearchSettings& s,
                  const SearchControl& control) {
  std::vector<std::mt19937> rngs;
  if (control.resume != nullptr && control.resume->generations > 0) {
    rngs = LoadGenerators(control.resume->islands);
    if (rngs.size() != s.islands) throw std::runtime_error("the islands are of other settings");
  } else {
    for (unsigned i = 0; i < s.islands; ++i) rngs.emplace_back(IslandSeed(s.seed, i));
  }
  const Candidate lo = LowerBounds(genes / kGenesPerLink);
  const Candidate hi = UpperBounds(genes / kGenesPerLink);
  const unsigned long long generations = GenerationsOf(s);
  for (unsigned long long g = t.result().generations; g < generations; ++g) {
    const std::vector<std::mt19937> before = rngs;
    std::vector<Candidate> batch(GenerationSize(s), Candidate(genes));
    for (std::size_t c = 0; c < batch.size(); ++c)
      for (std::size_t k = 0; k < genes; ++k)
        batch[c][k] = std::uniform_int_distribution<int>(lo[k], hi[k])(rngs[c / s.population]);
    try {
      t.Score(batch);
    } catch (const BatchCancelled& stop) {
      t.result().stopped = true;
      t.result().stopReason = stop.what();
      if (g > 0) t.result().last = t.State(SaveGenerators(before));
      return;
    }
    t.Checkpoint(g, g + 1 == generations, [&] { return SaveGenerators(rngs); });
  }
}

}  // namespace

// An island's algorithm for one generation per call of evolve, with memory on, so that it
// carries what it learnt from call to call: gaco its archive of solutions, pso_gen its
// particles' velocities (its positions start each call from the population, its
// particles' best positions).
pagmo::algorithm IslandAlgorithm(const SearchSettings& s, unsigned seed) {
  const pagmo::bfe bfe{pagmo::member_bfe{}};
  if (s.algorithm == Algorithm::Gaco) {
    // Archive of half a generation; no early stop by lack of improvement, the budget ends
    // the search.
    const unsigned ker = std::max(1u, s.population / 2);
    const unsigned never = std::numeric_limits<unsigned>::max();
    pagmo::gaco a(1u, ker, 1.0, 0., 0.01, 1u, 7u, never, never, 0., true, seed);
    a.set_bfe(bfe);
    return pagmo::algorithm{a};
  }
  pagmo::pso_gen a(1u, 0.7298, 2.05, 2.05, 0.5, 5u, 2u, 4u, true, seed);
  a.set_bfe(bfe);
  return pagmo::algorithm{a};
}

std::optional<Algorithm> ParseAlgorithm(std::string_view name) {
  if (name == "gaco") return Algorithm::Gaco;
  if (name == "pso_gen") return Algorithm::PsoGen;
  if (name == "random") return Algorithm::Random;
  return std::nullopt;
}

const char* AlgorithmName(Algorithm a) {
  switch (a) {
    case Algorithm::Gaco:
      return "gaco";
    case Algorithm::PsoGen:
      return "pso_gen";
    case Algorithm::Random:
      return "random";
  }
  return "gaco";
}

unsigned long long InnerTrials(const SearchSettings& s) {
  return std::max<unsigned long long>(1, s.innerBudget / kInnerPopulation) * kInnerPopulation;
}

unsigned long long GenerationSize(const SearchSettings& s) {
  if (s.bodies) return static_cast<unsigned long long>(s.population) * InnerTrials(s);
  return static_cast<unsigned long long>(s.population) * s.islands;
}

unsigned long long GenerationsOf(const SearchSettings& s) {
  return std::max<unsigned long long>(1, s.budget / std::max(1ULL, GenerationSize(s)));
}

std::uint32_t IslandSeed(std::uint32_t seed, unsigned island) {
  // The first island searches with the run's own seed, as a single population always has.
  if (island == 0) return seed;
  // SplitMix64's finaliser: nearby inputs give unrelated outputs.
  std::uint64_t z = (std::uint64_t{seed} << 32 | island) + 0x9e3779b97f4a7c15ULL;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  z ^= z >> 31;
  return static_cast<std::uint32_t>(z >> 32);
}

SearchResult Search(const EvolveProblem& problem, BatchEvaluator& evaluator,
                    const SearchSettings& s,
                    const std::function<void(const GenerationReport&)>& onGeneration,
                    const SearchControl& control) {
  if (problem.body) return BodySearch(problem, evaluator, s, onGeneration, control);
  Tracker tracker(evaluator, onGeneration, control);
  if (s.islands == 0 || s.population == 0) return tracker.result();
  if (s.algorithm == Algorithm::Random)
    RandomSearch(tracker, problem.genes(), s, control);
  else
    PagmoSearch(tracker, problem.genes(), s, control);
  return tracker.result();
}

}  // namespace velk
