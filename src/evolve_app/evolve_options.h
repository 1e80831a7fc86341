// The command line of velk-evolve, the muscle optimiser: which scene, which goal and trial,
// how large a search with which algorithm on how many threads, and where the results go.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "cli/options.h"
#include "evolve/body.h"
#include "evolve/genome.h"
#include "evolve/trial.h"
#include "evolve_app/search.h"

namespace velk {

// velk-evolve's search unless told: 16 islands of 64 candidates, 1024 candidates a
// generation, enough to keep many threads busy, and a budget that buys each island about
// 590 generations, which the islands need to find at least what one population of 64 did
// with 20000 trials (README, "Islands").
inline constexpr unsigned kEvolveIslands = 16;
inline constexpr unsigned long long kEvolveBudget = 600000;
inline constexpr unsigned long long kDefaultCheckpointEvery = 10;
// Far longer than any rank takes for its groups of trials at sane trial lengths: only a
// rank that hangs, never a slow one, is given up.
inline constexpr unsigned kDefaultChunkTimeout = 600;

struct EvolveOptions {
  std::string in;    // scene to load; empty with a task
  std::string task;  // --task NAME.task: the body, course, goal and trial instead of IN
  TrialSetup trial;  // --goal, --steps, --keep-height
  // --algorithm, --budget, --population, --islands, --seed
  SearchSettings search{.budget = kEvolveBudget, .islands = kEvolveIslands};
  unsigned threads = 0;                    // --threads T; 0: every core
  LinkChoice links = LinkChoice::Muscles;  // --links muscles|all
  std::string out = "-";                   // --out BEST.velk; "-": standard output
  std::string log;                         // --log LOG.csv; empty: no log
  bool singleStep = false;                 // --single-step
  // Long runs: --checkpoint FILE every --checkpoint-every generations and at the end;
  // --resume FILE goes on from one; --stop-after G stops as a signal does, after
  // generation G; --chunk-timeout (velk-evolve-mpi) gives up on a rank that stays silent.
  std::string checkpoint;
  unsigned long long checkpointEvery = kDefaultCheckpointEvery;
  std::string resume;
  std::optional<unsigned long long> stopAfter;
  unsigned chunkTimeout = kDefaultChunkTimeout;  // seconds
  std::string status;  // --status FILE: print a checkpoint's progress and do nothing else
  // --body (search.bodies): the body searched with its muscles; --body-reach, --new-links,
  // --wheels; --inner-budget sets search.innerBudget.
  BodyOptions body;
};

// The program that reads the command line: velk-evolve, or velk-evolve-mpi, whose
// --threads are those of each process. Both read the same options.
enum class EvolveProgram : std::uint8_t { Threads, Mpi };

// Reads the arguments after the program name.
std::variant<EvolveOptions, cli::UsageError, cli::Help> ParseEvolveOptions(
    const std::vector<std::string>& args, EvolveProgram which = EvolveProgram::Threads);

// The --help text of the program: the synopsis, then every option with its default.
std::string EvolveUsage(EvolveProgram program);

// The options that decide a search's results, as text ("algorithm pso_gen budget ..."),
// and its FNV-1a 64: a checkpoint is resumed only by a run whose hash it holds.
std::string ResultOptionsText(const EvolveOptions& o);
std::uint64_t OptionsHash(const EvolveOptions& o);

// Where a stopped run leaves its checkpoint: --checkpoint, or OUT's name with
// ".checkpoint" added, or "velk-evolve.checkpoint" when OUT is standard output.
std::string CheckpointPath(const EvolveOptions& o);

}  // namespace velk
