#include "evolve_app/search.h"

#include <tbb/global_control.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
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

// The problem as pagmo sees it: minimise the negated score. Batches are scored through
// batch_fitness, which pagmo's member_bfe calls for each generation.
struct MusclesUdp {
  std::shared_ptr<Tracker> tracker;
  std::size_t genes = 0;
  bool integer = true;  // whole-number variables declared to pagmo (gaco)

  pagmo::vector_double fitness(const pagmo::vector_double& x) const {
    return {-tracker->Score({Decode(x.data(), genes)})[0]};
  }
  pagmo::vector_double batch_fitness(const pagmo::vector_double& dvs) const {
    std::vector<Candidate> batch;
    for (std::size_t i = 0; i + genes <= dvs.size() && genes > 0; i += genes)
      batch.push_back(Decode(dvs.data() + i, genes));
    std::vector<double> f = tracker->Score(batch);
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

// Uniform whole-number candidates, a generation at a time.
void RandomSearch(Tracker& t, std::size_t genes, const SearchSettings& s) {
  std::mt19937 rng(s.seed);
  const Candidate lo = LowerBounds(genes / kGenesPerLink);
  const Candidate hi = UpperBounds(genes / kGenesPerLink);
  const unsigned long long generations = GenerationsOf(s);
  for (unsigned long long g = 0; g < generations; ++g) {
    std::vector<Candidate> batch(s.population, Candidate(genes));
    for (Candidate& c : batch)
      for (std::size_t k = 0; k < genes; ++k)
        c[k] = std::uniform_int_distribution<int>(lo[k], hi[k])(rng);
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

unsigned long long GenerationsOf(const SearchSettings& s) {
  return std::max<unsigned long long>(1, s.budget / std::max(1u, s.population));
}

SearchResult Search(const EvolveProblem& problem, BatchEvaluator& evaluator,
                    const SearchSettings& s,
                    const std::function<void(const GenerationReport&)>& onGeneration) {
  auto tracker = std::make_shared<Tracker>(evaluator, onGeneration);
  const std::size_t genes = problem.genes();
  if (s.algorithm == Algorithm::Random) {
    RandomSearch(*tracker, genes, s);
    return tracker->result();
  }

  // pagmo checks each batch's decision vectors with TBB's parallel loops, which would
  // start a pool of threads beside --threads: the checks run on this thread instead.
  const tbb::global_control oneThread(tbb::global_control::max_allowed_parallelism, 1);
  // The first generation is the initial population; each further one a call of the bfe.
  const unsigned later = static_cast<unsigned>(
      std::min<unsigned long long>(GenerationsOf(s) - 1, std::numeric_limits<unsigned>::max()));
  MusclesUdp udp{tracker, genes, s.algorithm == Algorithm::Gaco};
  pagmo::problem prob{udp};
  const pagmo::bfe bfe{pagmo::member_bfe{}};
  pagmo::algorithm algo;
  if (s.algorithm == Algorithm::Gaco) {
    // Archive of half a generation; no early stop by lack of improvement, the budget ends
    // the search.
    const unsigned ker = std::max(1u, s.population / 2);
    const unsigned never = std::numeric_limits<unsigned>::max();
    pagmo::gaco a(later, ker, 1.0, 0., 0.01, 1u, 7u, never, never, 0., false, s.seed);
    a.set_bfe(bfe);
    algo = pagmo::algorithm{a};
  } else {
    pagmo::pso_gen a(later, 0.7298, 2.05, 2.05, 0.5, 5u, 2u, 4u, false, s.seed);
    a.set_bfe(bfe);
    algo = pagmo::algorithm{a};
  }
  pagmo::population pop{prob, bfe, s.population, s.seed};
  if (later > 0) algo.evolve(pop);
  return tracker->result();
}

}  // namespace velk
