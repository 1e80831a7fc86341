// The search over a problem's candidates with pagmo2: the extended ant colony (gaco, whole
// numbers natively), generational particle swarm (pso_gen, on the continuous relaxation,
// each variable rounded to the nearest whole number inside the problem), or plain random
// search, on one or more islands (populations searched side by side, with migration
// between them at fixed generations). Every generation of all islands is one batch for
// the batch evaluator.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "evolve/batch.h"
#include "evolve/genome.h"
#include "evolve/problem.h"

namespace velk {

enum class Algorithm : std::uint8_t { Gaco, PsoGen, Random };

// "gaco", "pso_gen", "random"; nothing for any other text.
std::optional<Algorithm> ParseAlgorithm(std::string_view name);
const char* AlgorithmName(Algorithm a);

// Chosen by bench/evolve: on three inert bodies pso_gen reached the best median score on
// the same budget (README, "Choosing the algorithm").
inline constexpr Algorithm kDefaultAlgorithm = Algorithm::PsoGen;
inline constexpr unsigned long long kDefaultBudget = 20000;
inline constexpr unsigned kDefaultPopulation = 64;
inline constexpr unsigned kMinPopulation = 8;       // pso_gen's neighbourhood needs a few
inline constexpr unsigned kMaxPopulation = 100000;  // also of islands x population
inline constexpr unsigned kMaxIslands = 1024;
// Generations between two migrations between the islands: after generations 10, 20, ...
inline constexpr unsigned kMigrationInterval = 10;
// The muscle tuning of each candidate body: one batch step's lanes of candidates a
// generation, sixteen generations unless told (bench/evolve's body table: more tuning
// gave better bodies on the same budget at every reach tried).
inline constexpr unsigned kInnerPopulation = 16;
inline constexpr unsigned long long kDefaultInnerBudget = 16 * kInnerPopulation;

struct SearchSettings {
  Algorithm algorithm = kDefaultAlgorithm;
  // Evaluations at most: a first generation of islands x population candidates, then
  // whole generations of the same size while they fit.
  unsigned long long budget = kDefaultBudget;
  unsigned population = kDefaultPopulation;  // candidates per island and generation
  std::uint32_t seed = 1;                    // the search's only source of chance
  // Populations searched side by side, 1..kMaxIslands; one unless told, as the Evolve
  // dialog searches (velk-evolve's default is kEvolveIslands).
  unsigned islands = 1;
  // A search of bodies (the problem has a body space): `population` bodies a generation
  // in one population, each body's muscles tuned with innerBudget trials (pso_gen, a
  // population of kInnerPopulation) and scored by its best tuned trial.
  bool bodies = false;
  unsigned long long innerBudget = kDefaultInnerBudget;
};

// One generation, reported when its batch has been scored.
struct GenerationReport {
  unsigned long long generation = 0;   // 0 for the first
  unsigned long long evaluations = 0;  // so far
  double best = 0;                     // best score so far
  double mean = 0;                     // mean score of this generation (of its valid bodies)
  unsigned long long valid = 0;        // a body search's bodies that the rules let be tried
};

// All that a search needs to go on after a finished generation and end with the very
// results of a run that never stopped. The migrations follow from the generation count.
struct SearchState {
  unsigned long long generations = 0;  // finished; 0: none yet, the search starts afresh
  unsigned long long evaluations = 0;
  double bestScore = 0;
  Candidate best;
  // Every island's population, algorithm state (pso_gen's velocities and gaco's archive of
  // solutions included) and random generators, as bytes that only Search reads.
  std::string islands;
};

// How a search may be stopped, checkpointed and resumed; the default runs it through.
struct SearchControl {
  const SearchState* resume = nullptr;  // go on from this state of the same problem and settings
  // A checkpoint after every generation whose number (0 the first) is a multiple of it, and
  // after the last; 0: none.
  unsigned long long checkpointEvery = 0;
  std::function<void(const SearchState&)> onCheckpoint;
  // Asked before each generation's batch with its number: true stops the search after the
  // generation before, as a BatchCancelled of the evaluator does.
  std::function<bool(unsigned long long generation)> stopBefore;

  // Whether a checkpoint is due after generation g, or `last` one.
  bool checkpointAfter(unsigned long long g, bool last) const {
    return onCheckpoint && checkpointEvery > 0 && (last || g % checkpointEvery == 0);
  }
};

struct SearchResult {
  Candidate best;  // the first candidate that reached the best score
  double bestScore = 0;
  unsigned long long evaluations = 0;
  unsigned long long generations = 0;
  // Stopped before its last generation (see SearchControl): `last` is then the state after
  // its last finished generation, and stopReason the evaluator's, if it gave one.
  bool stopped = false;
  SearchState last;
  std::string stopReason;
};

// A search's result as far as a state it goes on from, and its state so far with the
// given islands: the two views of one search's progress.
inline SearchResult ResultOf(const SearchState* from) {
  SearchResult r;
  if (from != nullptr) {
    r.best = from->best;
    r.bestScore = from->bestScore;
    r.evaluations = from->evaluations;
    r.generations = from->generations;
  }
  return r;
}
inline SearchState StateOf(const SearchResult& r, std::string islands) {
  return {r.generations, r.evaluations, r.bestScore, r.best, std::move(islands)};
}

// The trials of one generation of muscle tuning for a body: whole generations of
// kInnerPopulation, at least one.
unsigned long long InnerTrials(const SearchSettings& s);
// The trials of one generation: islands x population, or population x InnerTrials for
// bodies (fewer when bodies are rejected).
unsigned long long GenerationSize(const SearchSettings& s);
// The generations a budget buys: budget / GenerationSize, at least 1.
unsigned long long GenerationsOf(const SearchSettings& s);

// The seed of island `island`'s generators (its first population, its algorithm, its
// random candidates): the run's seed for island 0, so that one island searches as a single
// population always has, else the upper half of SplitMix64's output for
// seed x 2^32 + island, so that it depends on the run's seed and the island alone.
std::uint32_t IslandSeed(std::uint32_t seed, unsigned island);

// Runs the search. The result depends only on the problem and the settings, never on the
// evaluator, as long as it returns each batch's scores in candidate order, nor on where it
// was stopped and resumed. Throws std::runtime_error when control.resume's islands cannot
// be read for these settings.
SearchResult Search(const EvolveProblem& problem, BatchEvaluator& evaluator,
                    const SearchSettings& settings,
                    const std::function<void(const GenerationReport&)>& onGeneration,
                    const SearchControl& control = {});

}  // namespace velk
