#include "body_search.h"

#include <tbb/global_control.h>

#include <algorithm>
#include <cmath>
#include <pagmo/algorithm.hpp>
#include <pagmo/algorithms/pso_gen.hpp>
#include <pagmo/batch_evaluators/member_bfe.hpp>
#include <pagmo/bfe.hpp>
#include <pagmo/population.hpp>
#include <pagmo/problem.hpp>
#include <pagmo/s11n.hpp>
#include <random>
#include <stdexcept>
#include <utility>

#include "island_archive.h"
#include "island_threads.h"
#include "muscles_udp.h"

namespace velk {
namespace {

// The seed of body `body`'s muscle tuning in generation `generation`: it depends on the
// run's seed, the generation and the body's place in it alone.
unsigned InnerSeed(std::uint32_t seed, unsigned long long generation, std::size_t body) {
  return IslandSeed(IslandSeed(seed, static_cast<unsigned>(generation + 1)),
                    static_cast<unsigned>(body + 1));
}

// One body's muscles as pagmo sees them: the tuned links' settings, each candidate
// written into the body's full candidate and scored through the island threads.
struct TuningUdp {
  IslandThreads* islands = nullptr;
  std::size_t island = 0;
  const Candidate* body = nullptr;                  // the full candidate, muscles as the seed's
  const std::vector<std::size_t>* tuned = nullptr;  // links() indices of the tuned links
  std::size_t muscles = 0;                          // where the muscle genes begin

  std::size_t genes() const { return kGenesPerLink * tuned->size(); }
  Candidate Full(const double* x) const {
    Candidate full = *body;
    const Candidate m = Decode(x, genes());
    for (std::size_t j = 0; j < tuned->size(); ++j)
      for (std::size_t g = 0; g < kGenesPerLink; ++g)
        full[muscles + kGenesPerLink * (*tuned)[j] + g] = m[kGenesPerLink * j + g];
    return full;
  }
  pagmo::vector_double fitness(const pagmo::vector_double& x) const {
    return {-islands->Score(island, {Full(x.data())})[0]};
  }
  pagmo::vector_double batch_fitness(const pagmo::vector_double& dvs) const {
    std::vector<Candidate> batch;
    for (std::size_t i = 0; i + genes() <= dvs.size(); i += genes()) batch.push_back(Full(&dvs[i]));
    std::vector<double> f = islands->Score(island, std::move(batch));
    for (double& v : f) v = -v;
    return f;
  }
  std::pair<pagmo::vector_double, pagmo::vector_double> get_bounds() const {
    const Candidate lo = LowerBounds(tuned->size()), hi = UpperBounds(tuned->size());
    return {pagmo::vector_double(lo.begin(), lo.end()), pagmo::vector_double(hi.begin(), hi.end())};
  }
  std::string get_name() const { return "Velk body muscles"; }
};

// Scores the bodies of a generation: each valid body's muscles tuned on an island of its
// own, all in lock step, the trials through the evaluator; the best trial of the run kept.
class BodyTuner {
 public:
  BodyTuner(const EvolveProblem& problem, BatchEvaluator& evaluator, const SearchSettings& s,
            SearchResult& result)
      : space_(*problem.body),
        settings_(s),
        result_(result),
        threads_(s.population, [this, &evaluator](const std::vector<Candidate>& batch) {
          return Record(batch, evaluator.Evaluate(batch));
        }) {}

  // The generation that the next Tune scores.
  void Begin(unsigned long long generation) { generation_ = generation; }
  const GenerationReport& report() const { return report_; }

  // The score of each body (body genes) of the generation begun, and its report.
  std::vector<double> Tune(const std::vector<Candidate>& bodies) {
    const unsigned long long generation = generation_;
    GenerationReport* report = &report_;
    const std::size_t n = std::min<std::size_t>(bodies.size(), settings_.population);
    std::vector<Candidate> full(n);
    std::vector<std::vector<std::size_t>> tuned(n);
    std::vector<double> scores(bodies.size(), kInvalidBodyScore);
    const Candidate seed = space_.Seed();
    for (std::size_t i = 0; i < n; ++i) {
      full[i] = bodies[i];
      full[i].insert(full[i].end(), seed.begin() + static_cast<std::ptrdiff_t>(space_.bodyGenes()),
                     seed.end());
      if (space_.Valid(full[i])) tuned[i] = space_.TunedPresent(full[i]);
    }
    const unsigned long long generations = InnerTrials(settings_) / kInnerPopulation;
    threads_.Run([&](std::size_t i) {
      if (i >= n || tuned[i].empty()) return;
      const unsigned innerSeed = InnerSeed(settings_.seed, generation, i);
      const TuningUdp udp{&threads_, i, &full[i], &tuned[i], space_.bodyGenes()};
      pagmo::population p{pagmo::problem{udp}, pagmo::bfe{pagmo::member_bfe{}}, kInnerPopulation,
                          innerSeed};
      pagmo::pso_gen pso(1u, 0.7298, 2.05, 2.05, 0.5, 5u, 2u, 4u, true, innerSeed);
      pso.set_bfe(pagmo::bfe{pagmo::member_bfe{}});
      pagmo::algorithm a{pso};
      for (unsigned long long g = 1; g < generations; ++g) p = a.evolve(p);
      scores[i] = -p.champion_f()[0];
    });
    report->generation = generation;
    report->evaluations = result_.evaluations;
    report->best = result_.bestScore;
    double sum = 0;
    report->valid = 0;
    for (std::size_t i = 0; i < n; ++i) {
      if (tuned[i].empty()) continue;
      sum += scores[i];  // in body order: the same bits every run
      ++report->valid;
    }
    report->mean = report->valid > 0 ? sum / static_cast<double>(report->valid) : 0;
    return scores;
  }

 private:
  std::vector<double> Record(const std::vector<Candidate>& batch, std::vector<double> scores) {
    for (std::size_t i = 0; i < batch.size(); ++i)
      if (result_.evaluations + i == 0 || scores[i] > result_.bestScore) {
        result_.bestScore = scores[i];
        result_.best = batch[i];
      }
    result_.evaluations += batch.size();
    return scores;
  }

  const BodySpace& space_;
  const SearchSettings& settings_;
  SearchResult& result_;
  IslandThreads threads_;
  unsigned long long generation_ = 0;
  GenerationReport report_;
};

// The first generation's bodies: the scene's own, then bodies of its vertices moved at
// random within the reach, each link's presence flipped with chance 1/10 and, with wheels,
// each wheel drawn anew with chance 1/5, so that the search starts near the user's body.
std::vector<Candidate> FirstBodies(const BodySpace& space, unsigned count, std::uint32_t seed) {
  std::mt19937 rng(seed);
  const Candidate lo = space.Lower(), hi = space.Upper();
  const Candidate own = space.Seed();
  const std::size_t places = 2 * space.vertexCount(), presence = places + space.links().size();
  std::vector<Candidate> bodies;
  for (unsigned b = 0; b < count; ++b) {
    Candidate c(own.begin(), own.begin() + static_cast<std::ptrdiff_t>(space.bodyGenes()));
    if (b > 0)
      for (std::size_t g = 0; g < c.size(); ++g) {
        if (g < places)
          c[g] = std::uniform_int_distribution<int>(lo[g], hi[g])(rng);
        else if (g < presence ? std::uniform_int_distribution<int>(0, 9)(rng) == 0
                              : std::uniform_int_distribution<int>(0, 4)(rng) == 0)
          c[g] = g < presence ? 1 - c[g] : std::uniform_int_distribution<int>(lo[g], hi[g])(rng);
      }
    bodies.push_back(std::move(c));
  }
  return bodies;
}

}  // namespace

// Bodies as pagmo sees them: their genes, whole numbers rounded and clamped into their
// bounds, scored by the tuner. A checkpoint keeps the genes and bounds; the resumed search
// attaches its tuner anew.
struct BodiesUdp {
  BodyTuner* tuner = nullptr;
  pagmo::vector_double lo, hi;
  bool integer = true;  // whole-number variables declared to pagmo (gaco)

  std::vector<Candidate> Bodies(const pagmo::vector_double& dvs) const {
    std::vector<Candidate> bodies;
    const std::size_t genes = lo.size();
    for (std::size_t i = 0; i + genes <= dvs.size() && genes > 0; i += genes) {
      Candidate c(genes);
      for (std::size_t g = 0; g < genes; ++g) {
        const double x = std::isfinite(dvs[i + g]) ? std::nearbyint(dvs[i + g]) : lo[g];
        c[g] = static_cast<int>(std::clamp(x, lo[g], hi[g]));
      }
      bodies.push_back(std::move(c));
    }
    return bodies;
  }
  pagmo::vector_double fitness(const pagmo::vector_double& x) const {
    return {-tuner->Tune(Bodies(x))[0]};
  }
  pagmo::vector_double batch_fitness(const pagmo::vector_double& dvs) const {
    std::vector<double> f = tuner->Tune(Bodies(dvs));
    for (double& v : f) v = -v;
    return f;
  }
  std::pair<pagmo::vector_double, pagmo::vector_double> get_bounds() const { return {lo, hi}; }
  pagmo::vector_double::size_type get_nix() const { return integer ? lo.size() : 0; }
  std::string get_name() const { return "Velk bodies"; }

  template <class Archive>
  void serialize(Archive& archive, unsigned) {
    archive& lo& hi& integer;
  }
};

namespace {

// The outer search's generations after the first, one evolve each, with a copy of the
// outer population kept from before each: a stop gives the generation under way up.
class BodyGenerations {
 public:
  BodyGenerations(BodyTuner& tuner, const SearchSettings& s, const SearchControl& control,
                  const std::function<void(const GenerationReport&)>& onGeneration,
                  SearchResult& result)
      : tuner_(tuner), s_(s), control_(control), onGeneration_(onGeneration), result_(result) {}

  // Tunes the generation `g` of bodies that score(...) hands in; false when it was stopped,
  // result.last then holding `kept`'s state.
  template <class Score, class Keep>
  bool Generation(unsigned long long g, Score score, Keep kept) {
    if (control_.stopBefore && control_.stopBefore(g)) return Stop(kept(), "");
    const SearchResult before = result_;
    tuner_.Begin(g);
    try {
      score();
    } catch (const BatchCancelled& stop) {
      result_ = before;
      return Stop(kept(), stop.what());
    }
    result_.generations = g + 1;
    if (onGeneration_) onGeneration_(tuner_.report());
    return true;
  }
  template <class Islands>
  void Checkpoint(unsigned long long g, Islands islands) {
    if (control_.checkpointAfter(g, g + 1 == GenerationsOf(s_)))
      control_.onCheckpoint(StateOf(result_, islands()));
  }

 private:
  bool Stop(std::string islands, const char* why) {
    result_.stopped = true;
    result_.stopReason = why;
    result_.last = result_.generations > 0 ? StateOf(result_, std::move(islands)) : SearchState{};
    return false;
  }

  BodyTuner& tuner_;
  const SearchSettings& s_;
  const SearchControl& control_;
  const std::function<void(const GenerationReport&)>& onGeneration_;
  SearchResult& result_;
};

// gaco or pso_gen over the bodies, one population, one generation per evolve.
void PagmoBodies(const BodySpace& space, BodyTuner& tuner, BodyGenerations& run,
                 const SearchSettings& s, const SearchControl& control, SearchResult& result) {
  PagmoIsland outer;
  if (control.resume != nullptr && control.resume->generations > 0) {
    std::vector<PagmoIsland> islands = LoadIslands(control.resume->islands);
    auto* udp =
        islands.size() == 1 ? islands[0].population.get_problem().extract<BodiesUdp>() : nullptr;
    if (udp == nullptr || udp->lo.size() != space.bodyGenes())
      throw std::runtime_error("the bodies are of another problem");
    udp->tuner = &tuner;
    outer = std::move(islands[0]);
  } else {
    const Candidate lo = space.Lower(), hi = space.Upper();
    const std::ptrdiff_t genes = static_cast<std::ptrdiff_t>(space.bodyGenes());
    const BodiesUdp udp{&tuner, pagmo::vector_double(lo.begin(), lo.begin() + genes),
                        pagmo::vector_double(hi.begin(), hi.begin() + genes),
                        s.algorithm == Algorithm::Gaco};
    const std::vector<Candidate> first = FirstBodies(space, s.population, s.seed);
    std::vector<double> scores;
    if (!run.Generation(
            0, [&] { scores = tuner.Tune(first); }, [] { return std::string(); }))
      return;
    outer.population = pagmo::population{pagmo::problem{udp}, 0u, s.seed};
    for (std::size_t b = 0; b < first.size(); ++b)
      outer.population.push_back(pagmo::vector_double(first[b].begin(), first[b].end()),
                                 {-scores[b]});
    outer.algorithm = IslandAlgorithm(s, s.seed);
    run.Checkpoint(0, [&] { return SaveIslands({outer}); });
  }
  for (unsigned long long g = result.generations; g < GenerationsOf(s); ++g) {
    const PagmoIsland kept = outer;
    if (!run.Generation(
            g, [&] { outer.population = outer.algorithm.evolve(outer.population); },
            [&] { return SaveIslands({kept}); }))
      return;
    run.Checkpoint(g, [&] { return SaveIslands({outer}); });
  }
}

// Uniform random bodies, a generation at a time, from one generator, after the first
// generation's bodies near the scene's own.
void RandomBodies(const BodySpace& space, BodyTuner& tuner, BodyGenerations& run,
                  const SearchSettings& s, const SearchControl& control, SearchResult& result) {
  std::vector<std::mt19937> rng{std::mt19937(s.seed)};
  if (control.resume != nullptr && control.resume->generations > 0) {
    rng = LoadGenerators(control.resume->islands);
    if (rng.size() != 1) throw std::runtime_error("the bodies are of other settings");
  }
  const Candidate lo = space.Lower(), hi = space.Upper();
  for (unsigned long long g = result.generations; g < GenerationsOf(s); ++g) {
    const std::vector<std::mt19937> kept = rng;
    // The first generation as the other searches start it, so that the scene's own body
    // is among those tried; uniform bodies after it.
    std::vector<Candidate> bodies = FirstBodies(space, s.population, s.seed);
    if (g > 0)
      for (Candidate& body : bodies)
        for (std::size_t k = 0; k < body.size(); ++k)
          body[k] = std::uniform_int_distribution<int>(lo[k], hi[k])(rng[0]);
    if (!run.Generation(
            g, [&] { tuner.Tune(bodies); }, [&] { return SaveGenerators(kept); }))
      return;
    run.Checkpoint(g, [&] { return SaveGenerators(rng); });
  }
}

}  // namespace

SearchResult BodySearch(const EvolveProblem& problem, BatchEvaluator& evaluator,
                        const SearchSettings& s,
                        const std::function<void(const GenerationReport&)>& onGeneration,
                        const SearchControl& control) {
  // As on the islands: pagmo's checks of the decision vectors stay on the threads that run
  // the searches.
  const tbb::global_control oneThread(tbb::global_control::max_allowed_parallelism, 1);
  SearchResult result = ResultOf(control.resume);
  if (s.population == 0) return result;
  BodyTuner tuner(problem, evaluator, s, result);
  BodyGenerations run(tuner, s, control, onGeneration, result);
  if (s.algorithm == Algorithm::Random)
    RandomBodies(*problem.body, tuner, run, s, control, result);
  else
    PagmoBodies(*problem.body, tuner, run, s, control, result);
  return result;
}

}  // namespace velk

PAGMO_S11N_PROBLEM_EXPORT(velk::BodiesUdp)
