// The command line of velk-evolve, the muscle optimiser: which scene, which goal and trial,
// how large a search with which algorithm on how many threads, and where the results go.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "evolve/genome.h"
#include "evolve/trial.h"
#include "evolve_app/search.h"

namespace velk {

struct EvolveOptions {
  std::string in;                          // scene to load
  TrialSetup trial;                        // --goal, --steps, --keep-height
  SearchSettings search;                   // --algorithm, --budget, --population, --seed
  unsigned threads = 0;                    // --threads T; 0: every core
  LinkChoice links = LinkChoice::Muscles;  // --links muscles|all
  std::string out = "-";                   // --out BEST.velk; "-": standard output
  std::string log;                         // --log LOG.csv; empty: no log
  bool singleStep = false;                 // --single-step
};

struct EvolveUsageError {
  std::string message;  // one line, without the program name
};
struct EvolveHelp {};

// Reads the arguments after the program name.
std::variant<EvolveOptions, EvolveUsageError, EvolveHelp> ParseEvolveOptions(
    const std::vector<std::string>& args);

// The --help text: the synopsis, then every option with its default.
extern const char* const kEvolveUsage;

}  // namespace velk
