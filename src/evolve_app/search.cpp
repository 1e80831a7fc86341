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

#include "evolve_app/migration.h"
#include "island_threads.h"

namespace velk {
namespace {

// Scores every batch through the evaluator, numbers the generations, keeps the best
// candidate seen (the first of equal scores) and reports each generation.
class Tracker {
 public:
  Tracker(BatchEvaluator& e, const std::function<void(const GenerationReport&)>& report)
      : evaluator_(e), report_(report) {}

  std::vector<double> Score(const std::vector<Candidate>& batch) {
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

  const SearchResult& result() const { return result_; }

 private:
  BatchEvaluator& evaluator_;
  const std::function<void(const GenerationReport&)>& report_;
  SearchResult result_;
};

// A pagmo decision vector as a candidate: each variable rounded to the nearest whole
// number (halves to even) and clamped into its bounds, so that an algorithm that works on
// reals searches the same whole-number candidates.
Candidate Decode(const double* x, std::size_t genes) {
  Candidate c(genes);
  for (std::size_t g = 0; g < genes; ++g) {
    const double r = std::isfinite(x[g]) ? std::nearbyint(std::clamp(x[g], -1e9, 1e9)) : 0.0;
    c[g] = ClampGene(g, static_cast<long long>(r));
  }
  return c;
}

// The problem as pagmo sees it, on one island: minimise the negated score. Batches are
// scored through batch_fitness, which pagmo's member_bfe calls for each generation; the
// island threads gather every island's batch of a generation into one.
struct MusclesUdp {
  IslandThreads* islands = nullptr;
  std::size_t island = 0;
  std::size_t genes = 0;
  bool integer = true;  // whole-number variables declared to pagmo (gaco)

  pagmo::vector_double fitness(const pagmo::vector_double& x) const {
    return {-islands->Score(island, {Decode(x.data(), genes)})[0]};
  }
  pagmo::vector_double batch_fitness(const pagmo::vector_double& dvs) const {
    std::vector<Candidate> batch;
    for (std::size_t i = 0; i + genes <= dvs.size() && genes > 0; i += genes)
      batch.push_back(Decode(dvs.data() + i, genes));
    std::vector<double> f = islands->Score(island, std::move(batch));
    for (double& v : f) v = -v;
    return f;
  }
  std::pair<pagmo::vector_double, pagmo::vector_double> get_bounds() const {
    const Candidate lo = LowerBounds(genes / kGenesPerLink);
    const Candidate hi = UpperBounds(genes / kGenesPerLink);
    return {pagmo::vector_double(lo.begin(), lo.end()), pagmo::vector_double(hi.begin(), hi.end())};
  }
  pagmo::vector_double::size_type get_nix() const { return integer ? genes : 0; }
  std::string get_name() const { return "Velk muscles"; }
};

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

// gaco or pso_gen on every island, one generation at a time: each island's step on a
// thread of its own, the generation's candidates of all islands scored as one batch, and
// a migration after every kMigrationInterval-th generation.
void PagmoSearch(Tracker& t, std::size_t genes, const SearchSettings& s) {
  // pagmo checks each batch's decision vectors with TBB's parallel loops, which would
  // start a pool of threads beside --threads: the checks run on the island threads.
  const tbb::global_control oneThread(tbb::global_control::max_allowed_parallelism, 1);
  const std::size_t n = s.islands;
  IslandThreads threads(n, [&t](const std::vector<Candidate>& batch) { return t.Score(batch); });
  std::vector<pagmo::algorithm> algorithms(n);
  std::vector<pagmo::population> populations(n);
  // The first generation: every island's random population.
  threads.Run([&](std::size_t i) {
    const unsigned seed = IslandSeed(s.seed, static_cast<unsigned>(i));
    const MusclesUdp udp{&threads, i, genes, s.algorithm == Algorithm::Gaco};
    populations[i] =
        pagmo::population{pagmo::problem{udp}, pagmo::bfe{pagmo::member_bfe{}}, s.population, seed};
    algorithms[i] = IslandAlgorithm(s, seed);
  });
  // The generations up to the next migration in one run: an island goes on with its next
  // generation as soon as its scores are back, and the islands rest together for the
  // migration.
  const unsigned long long generations = GenerationsOf(s);
  for (unsigned long long g = 1; g < generations;) {
    unsigned long long last = g;
    while (last + 1 < generations && !MigratesAfter(last)) ++last;
    threads.Run([&](std::size_t i) {
      for (unsigned long long k = g; k <= last; ++k)
        populations[i] = algorithms[i].evolve(populations[i]);
    });
    if (MigratesAfter(last)) MigrateRing(populations);
    g = last + 1;
  }
}

// Uniform whole-number candidates, a generation at a time, each island's from its own
// generator.
void RandomSearch(Tracker& t, std::size_t genes, const SearchSettings& s) {
  std::vector<std::mt19937> rngs;
  for (unsigned i = 0; i < s.islands; ++i) rngs.emplace_back(IslandSeed(s.seed, i));
  const Candidate lo = LowerBounds(genes / kGenesPerLink);
  const Candidate hi = UpperBounds(genes / kGenesPerLink);
  const unsigned long long generations = GenerationsOf(s);
  for (unsigned long long g = 0; g < generations; ++g) {
    std::vector<Candidate> batch(GenerationSize(s), Candidate(genes));
    for (std::size_t c = 0; c < batch.size(); ++c)
      for (std::size_t k = 0; k < genes; ++k)
        batch[c][k] = std::uniform_int_distribution<int>(lo[k], hi[k])(rngs[c / s.population]);
    t.Score(batch);
  }
}

}  // namespace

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

unsigned long long GenerationSize(const SearchSettings& s) {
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
                    const std::function<void(const GenerationReport&)>& onGeneration) {
  Tracker tracker(evaluator, onGeneration);
  if (s.islands == 0 || s.population == 0) return tracker.result();
  if (s.algorithm == Algorithm::Random)
    RandomSearch(tracker, problem.genes(), s);
  else
    PagmoSearch(tracker, problem.genes(), s);
  return tracker.result();
}

}  // namespace velk
