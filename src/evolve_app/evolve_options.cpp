#include "evolve_options.h"

#include <charconv>
#include <optional>
#include <string_view>

namespace velk {
namespace {

// A whole number written as plain decimal digits, within lo..hi.
std::optional<unsigned long long> digits(std::string_view t, unsigned long long lo,
                                         unsigned long long hi) {
  if (t.empty() || t.size() > 19) return std::nullopt;
  unsigned long long v = 0;
  const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  if (r.ec != std::errc() || r.ptr != t.data() + t.size() || v < lo || v > hi) return std::nullopt;
  return v;
}

}  // namespace

const char* const kEvolveUsage =
    "usage: velk-evolve IN.velk --goal walk|walk-left|jump [--steps N] [--budget EVALS]\n"
    "                   [--population P] [--seed S] [--threads T] [--links muscles|all]\n"
    "                   [--keep-height F] [--algorithm gaco|pso_gen|random]\n"
    "                   [--out BEST.velk] [--log LOG.csv] [--single-step]\n"
    "\n"
    "Searches the muscle settings (timing 0..200, pulse half-width 0..100, strength\n"
    "-18..19 of each chosen link) that score best in a trial of N steps in Simulate mode\n"
    "with Auto Reverse off, the ceiling on and the side walls off, in a 640x341 view.\n"
    "The same IN, options and seed give the same result on any number of threads.\n"
    "\n"
    "  --goal G           no default: walk (mean X of the vertices moved right, pixels),\n"
    "                     walk-left (moved left), jump (highest height of the lowest vertex)\n"
    "  --steps N          physics steps of one trial, 1..10^9 (default 1000)\n"
    "  --budget EVALS     trials at most, from P up (default 20000); the search runs\n"
    "                     EVALS / P generations of P trials\n"
    "  --population P     trials per generation, 8..100000 (default 64)\n"
    "  --seed S           seed of the search, 0..4294967295 (default 1)\n"
    "  --threads T        threads that run trials, 1..1024 (default: every core)\n"
    "  --links L          which links change (default muscles: every link whose strength\n"
    "                     is not 0; all: every link)\n"
    "  --keep-height F    default 0 (never): score 0 for a trial in which the mean vertex\n"
    "                     height ever falls below F times its start, F from 0 to 1\n"
    "  --algorithm A      default pso_gen: pagmo2's particle swarm (each variable rounded\n"
    "                     to a whole number); gaco: pagmo2's extended ant colony (whole\n"
    "                     numbers natively); random: uniform random search\n"
    "  --out BEST.velk    where the best scene goes (default -: standard output)\n"
    "  --log LOG.csv      default none: one row per generation with generation,\n"
    "                     evaluations, best score so far, mean score, seconds\n"
    "  --single-step      default off: run each trial on its own with the single step\n"
    "                     instead of many in lock step in vector lanes; the same\n"
    "                     results, slower (to measure what the lanes gain)\n"
    "  --help             this text\n"
    "\n"
    "At the end one JSON line reports the best trial as velk-sim --report does, with the\n"
    "evaluations, algorithm and seed: on standard output, or on standard error when the\n"
    "scene goes to standard output. A progress line is shown on a terminal only.\n"
    "Exit status: 0 done, 1 a result could not be written, 2 bad use (nothing written).";

std::variant<EvolveOptions, EvolveUsageError, EvolveHelp> ParseEvolveOptions(
    const std::vector<std::string>& args) {
  EvolveOptions o;
  bool haveIn = false;
  bool haveGoal = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string v;
    const bool hasValue = i + 1 < args.size();
    if (hasValue) v = args[i + 1];
    // An option that takes a value: its value, or a usage error naming what it needs.
    auto need = [&](const char* what) -> std::optional<EvolveUsageError> {
      if (!hasValue) return EvolveUsageError{a + " needs " + what};
      ++i;
      return std::nullopt;
    };
    auto bad = [&](const char* what) {
      return EvolveUsageError{a + " needs " + what + ", not '" + v + "'"};
    };
    if (a == "--help" || a == "-h") return EvolveHelp{};
    if (a == "--single-step") {
      o.singleStep = true;
      continue;
    }
    if (a == "--goal") {
      if (auto e = need("walk, walk-left or jump")) return *e;
      const auto g = ParseGoal(v);
      if (!g) return bad("walk, walk-left or jump");
      o.trial.goal = *g;
      haveGoal = true;
    } else if (a == "--steps") {
      if (auto e = need("a whole number")) return *e;
      const auto n = digits(v, 1, 1'000'000'000ULL);
      if (!n) return bad("a whole number from 1 to 10^9");
      o.trial.steps = *n;
    } else if (a == "--budget") {
      if (auto e = need("a whole number")) return *e;
      const auto n = digits(v, 1, 1'000'000'000'000ULL);
      if (!n) return bad("a whole number from 1 to 10^12");
      o.search.budget = *n;
    } else if (a == "--population") {
      if (auto e = need("a whole number")) return *e;
      const auto n = digits(v, kMinPopulation, kMaxPopulation);
      if (!n) return bad("a whole number from 8 to 100000");
      o.search.population = static_cast<unsigned>(*n);
    } else if (a == "--seed") {
      if (auto e = need("a whole number")) return *e;
      const auto n = digits(v, 0, 4294967295ULL);
      if (!n) return bad("a whole number from 0 to 4294967295");
      o.search.seed = static_cast<std::uint32_t>(*n);
    } else if (a == "--threads") {
      if (auto e = need("a whole number")) return *e;
      const auto n = digits(v, 1, 1024);
      if (!n) return bad("a whole number from 1 to 1024");
      o.threads = static_cast<unsigned>(*n);
    } else if (a == "--links") {
      if (auto e = need("muscles or all")) return *e;
      const auto c = ParseLinkChoice(v);
      if (!c) return bad("muscles or all");
      o.links = *c;
    } else if (a == "--keep-height") {
      if (auto e = need("a number from 0 to 1")) return *e;
      const auto f = ParseKeepHeight(v);
      if (!f) return bad("a number from 0 to 1");
      o.trial.keepHeight = *f;
    } else if (a == "--algorithm") {
      if (auto e = need("gaco, pso_gen or random")) return *e;
      const auto alg = ParseAlgorithm(v);
      if (!alg) return bad("gaco, pso_gen or random");
      o.search.algorithm = *alg;
    } else if (a == "--out") {
      if (auto e = need("a file name or -")) return *e;
      if (v.empty()) return bad("a file name or -");
      o.out = v;
    } else if (a == "--log") {
      if (auto e = need("a file name")) return *e;
      if (v.empty() || v == "-") return bad("a file name");
      o.log = v;
    } else if (a.size() > 1 && a[0] == '-') {
      return EvolveUsageError{"unknown option '" + a + "'"};
    } else if (haveIn) {
      return EvolveUsageError{"more than one input file ('" + o.in + "', '" + a + "')"};
    } else {
      o.in = a;
      haveIn = true;
    }
  }
  if (!haveIn) return EvolveUsageError{"no input file"};
  if (!haveGoal) return EvolveUsageError{"no --goal: walk, walk-left or jump"};
  if (o.search.budget < o.search.population)
    return EvolveUsageError{"--budget (" + std::to_string(o.search.budget) +
                            ") is smaller than one generation (--population " +
                            std::to_string(o.search.population) + ")"};
  if (!o.log.empty() && o.log == o.out)
    return EvolveUsageError{"--log and --out name the same file"};
  return o;
}

}  // namespace velk
