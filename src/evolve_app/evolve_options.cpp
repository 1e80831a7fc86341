/*
 * Turns the arguments of velk-evolve or velk-evolve-mpi into a checked EvolveOptions, and turns
 * finished options back into text for the checkpoints. One option table, bound to the fields of a
 * given EvolveOptions, serves both the parser and the help. Parsing takes two passes: cli::Parse
 * fills the fields through the table, then ParseEvolveOptions tests the combinations that no
 * single entry can judge, using the record of which flags were typed. The fields that decide a
 * result are later written out in a fixed order and hashed, which ties a checkpoint to its
 * settings.
 */
#include "evolve_options.h"

#include <charconv>

#include "files/scene_reader.h"
#include "task/task.h"

namespace velk {
namespace {

// The shortest text that reads back as v.
std::string ShortestText(double v) {
  // Thirty-two characters are enough: the longest shortest form of a double, such as
  // -2.2250738585072014e-308, takes 24, so the conversion cannot run out of room and its error
  // code needs no test.
  char text[32];
  // to_chars writes no terminating zero, so the string is built from the range up to the returned
  // end pointer. The text does not depend on the locale, and 0.5 gives "0.5". std::to_string would
  // round to six decimals, so that 0.0000001 and 0 would read alike and hash alike in OptionsHash.
  return std::string(text, std::to_chars(text, text + sizeof text, v).ptr);
}

constexpr unsigned long long kMaxTrialSteps = 1'000'000'000ULL;
// Also the upper limit of --checkpoint-every and --stop-after, which count generations: a budget
// of this many trials can never buy more generations than that.
constexpr unsigned long long kMaxBudget = 1'000'000'000'000ULL;
// The range of --threads starts at 1, so the value 0 of EvolveOptions::threads can only mean that
// the option was left out.
constexpr unsigned kMaxThreads = 1024;
// The help of --islands spells the 10 out by hand. Changing the constant stops the build here
// until that text and this check are changed with it.
static_assert(kMigrationInterval == 10, "the help of --islands names the interval");
// The options that a task sets: given with --task they are bad use.
constexpr unsigned kTrialGroup = 1;
// The options of the body search: bad use without --body.
constexpr unsigned kBodyGroup = 2;

// Both programs print this text, followed directly by kThreadsAbout or kMpiAbout, so it has to end
// with a line break.
constexpr const char* kSearchAbout =
    "Searches the muscle settings (timing 0..200, pulse half-width 0..100, strength\n"
    "-18..19 of each chosen link) that score best in a trial of N steps in Simulate mode\n"
    "with Auto Reverse off, the ceiling on and the side walls off, in a 640x341 view.\n";
constexpr const char* kThreadsAbout =
    "The same IN, options and seed give the same result on any number of threads.";
constexpr const char* kMpiAbout =
    "Each batch of trials is spread over the processes of the MPI job, rank 0 writing the\n"
    "results: the same IN, options and seed give the same result as velk-evolve on any\n"
    "number of processes and threads.";

const std::string kUsage =
    "IN.velk --goal G [--steps N] [--budget EVALS]\n"
    "[--population P] [--islands I] [--seed S] [--threads T]\n"
    "[--links muscles|all] [--keep-height F] [--algorithm gaco|pso_gen|random]\n"
    "[--out BEST.velk] [--log LOG.csv] [--single-step]\n"
    "[--checkpoint FILE] [--checkpoint-every G] [--resume FILE] [--stop-after G]\n"
    "[--body [--body-reach R] [--new-links D] [--wheels] [--inner-budget T]]";
const std::string kMpiUsage = "\n[--chunk-timeout SECONDS]";

// The table of velk-evolve's options (and velk-evolve-mpi's), setting the fields of o.
cli::Program EvolveCommandLine(EvolveOptions& o, EvolveProgram which) {
  const bool mpi = which == EvolveProgram::Mpi;
  // Built on the first call and kept until the program ends, so the text stays valid after the
  // return even if the table refers to it instead of holding a copy.
  static const std::string mpiUsage = kUsage + kMpiUsage;
  // The table keeps references into o (&o.in and the captures of the lambdas, for instance), so o
  // must outlive it and stay where it is. The input is optional to the parser because --task and
  // --status do without one; ParseEvolveOptions reports a missing one itself. The last member of
  // an entry is its group, by which flags that are bad use together are found. --islands has no
  // group, since its clash with --body is tested by name.
  cli::Program program{
      .name = mpi ? "velk-evolve-mpi" : "velk-evolve",
      .usage = {mpi ? mpiUsage : kUsage, "--task NAME.task [OPTION]...", "--status FILE"},
      .about = std::string(kSearchAbout) + (mpi ? kMpiAbout : kThreadsAbout),
      .closing =
          LoadBoundsHelp() +
          "At the end one JSON line reports the best trial as velk-sim --report does, with the\n"
          "evaluations, algorithm and seed: on standard output, or on standard error when the\n"
          "scene goes to standard output. A progress line is shown on a terminal only.\n"
          "SIGTERM, SIGINT or SIGUSR1 stops the search at once: the checkpoint of its last\n"
          "finished generation goes to the --checkpoint FILE (else beside BEST.velk, as\n"
          "BEST.velk.checkpoint), the best so far to BEST.velk and the log so far to LOG.csv,\n"
          "and \"stopped, resumable: FILE\" to standard error; a second SIGINT ends at once.\n"
          "A run resumed from a checkpoint ends with the very BEST.velk and LOG.csv (but its\n"
          "seconds and rates columns) of a run never stopped.\n"
          "Exit status: 0 done, 1 a result could not be written, 2 bad use (nothing written),\n"
          "3 stopped, resumable.",
      .input = &o.in,
      .optionalInput = true,
      .options = {
          // flag, its value, what follows it and the field it sets, help
          {"--goal", "G",
           cli::Parsed(
               std::string(kGoalChoices), "walk|walk-left|jump|climb|cross|reach:X",
               [&trial = o.trial](std::string_view v) { return StoreGoal(v, trial); },
               [&trial = o.trial] { return GoalText(trial); }),
           "no default: walk (mean X of the vertices moved right, pixels),\n"
           "walk-left (moved left), jump (highest height of the lowest vertex\n"
           "from its first touch of the ground on), climb (highest rise of the\n"
           "mean height), cross (farthest mean X reached), reach:X (steps left\n"
           "when the mean X first lay X pixels right of its start, plus one)",
           kTrialGroup},
          {"--steps", "N", cli::Whole(o.trial.steps, 1, kMaxTrialSteps),
           "physics steps of one trial, {range} (default {default})", kTrialGroup},
          {"--task", "NAME.task", cli::File(o.task, cli::FileKind::NotStandardOutput),
           "default none: a task file, which names the body (instead of\n"
           "IN.velk), its muscles, the course, the goal, the steps and the\n"
           "keep height (instead of --goal, --steps and --keep-height);\n"
           "every other option works with it as without"},
          {"--budget", "EVALS", cli::Whole(o.search.budget, 1, kMaxBudget),
           "trials at most, from I x P up (default {default}); the search\n"
           "runs EVALS / (I x P) generations of I x P trials"},
          {"--population", "P", cli::Whole(o.search.population, kMinPopulation, kMaxPopulation),
           "trials per island and generation, {range} (default {default})"},
          {"--islands", "I", cli::Whole(o.search.islands, 1, kMaxIslands),
           "populations searched side by side, {range} (default {default}),\n"
           "each generation one batch of all; every 10 generations each\n"
           "island's best replaces the worst of the next island"},
          {"--seed", "S", cli::Whole(o.search.seed, 0, 4294967295ULL),
           "seed of the search, {range} (default {default})"},
          {"--threads", "T", cli::Whole(o.threads, 1, kMaxThreads),
           mpi ? "threads that run trials in each process, {range} (default: the\n"
                 "cores of its host shared by the processes on it)"
               : "threads that run trials, {range} (default: every core)"},
          {"--links", "L",
           cli::Choice(o.links, {LinkChoice::Muscles, LinkChoice::All}, LinkChoiceName,
                       ParseLinkChoice),
           "which links change (default muscles: every link whose strength\n"
           "is not 0; all: every link)"},
          {"--keep-height", "F", cli::Real(o.trial.keepHeight, 0, 1, ParseKeepHeight),
           "default {default} (never): score 0 for a trial in which the mean vertex\n"
           "height ever falls below F times its start, F from 0 to 1",
           kTrialGroup},
          {"--algorithm", "A",
           cli::Choice(o.search.algorithm, {Algorithm::Gaco, Algorithm::PsoGen, Algorithm::Random},
                       AlgorithmName, ParseAlgorithm),
           "default pso_gen: pagmo2's particle swarm (each variable rounded\n"
           "to a whole number); gaco: pagmo2's extended ant colony (whole\n"
           "numbers natively); random: uniform random search"},
          {"--out", "BEST.velk", cli::File(o.out, cli::FileKind::Output),
           "where the best scene goes (default {default}: standard output)"},
          {"--log", "LOG.csv", cli::File(o.log, cli::FileKind::NotStandardOutput),
           "default none: one row per generation with generation,\n"
           "evaluations, best score so far, mean score, seconds, and each\n"
           "process's trials per second"},
          {"--single-step", "", cli::Flag(o.singleStep),
           "default off: run each trial on its own with the single step\n"
           "instead of many in lock step in vector lanes; the same\n"
           "results, slower (to measure what the lanes gain)"},
          {"--checkpoint", "FILE", cli::File(o.checkpoint, cli::FileKind::NotStandardOutput),
           "default none: where the search's state goes, after every G-th\n"
           "generation (see --checkpoint-every) and at the end, never\n"
           "leaving a partial file"},
          {"--checkpoint-every", "G", cli::Whole(o.checkpointEvery, 1, kMaxBudget),
           "generations between two checkpoints, {range} (default {default})"},
          {"--resume", "FILE", cli::File(o.resume, cli::FileKind::NotStandardOutput),
           "default none: go on from a checkpoint of the same input and\n"
           "options (refused, with nothing written, for any other)"},
          {"--stop-after", "G",
           cli::WholeNumber(
               0, kMaxBudget, [&o](unsigned long long g) { o.stopAfter = g; },
               [] { return std::string("none"); }),
           "default none: stop after generation G (0 the first) as a\n"
           "signal stops the search, exit status 3"},
          {"--body", "", cli::Flag(o.search.bodies),
           "default off: search the body with its muscles: each vertex's\n"
           "place, each link present or absent (and, with --wheels, each\n"
           "wheel), every candidate body's muscles tuned before it is\n"
           "scored; --population counts the bodies of a generation"},
          {"--body-reach", "R", cli::Whole(o.body.reach, 1, 1000),
           "{range} (default {default}): pixels each vertex may move each\n"
           "way from its place in IN (not below the floor)",
           kBodyGroup},
          {"--new-links", "D", cli::Real(o.body.newLinkReach, 1, 10000),
           "default none: links may also join two vertices of IN nearer\n"
           "than D pixels (a new link is a spring of the scene's default\n"
           "tension, no muscle unless --links all)",
           kBodyGroup},
          {"--wheels", "", cli::Flag(o.body.wheels),
           "default off: each vertex may have no wheel or one of radius\n"
           "5..40",
           kBodyGroup},
          {"--inner-budget", "T", cli::Whole(o.search.innerBudget, kInnerPopulation, 1000000),
           "trials that tune one body's muscles, {range} (default {default}):\n"
           "T / 16 generations of pso_gen with 16 candidates",
           kBodyGroup},
          {"--status", "FILE", cli::File(o.status, cli::FileKind::NotStandardOutput),
           "default none: print a checkpoint's generations, evaluations,\n"
           "best score, run time and version, and do nothing else"},
      }};
  // Added after the shared entries, so only velk-evolve-mpi knows the flag; under velk-evolve the
  // field keeps kDefaultChunkTimeout.
  if (mpi)
    program.options.push_back({"--chunk-timeout", "SECONDS", cli::Whole(o.chunkTimeout, 1, 86400),
                               "{range} (default {default}): a process that holds trials and\n"
                               "sends no scores for SECONDS is given up, the checkpoint of the\n"
                               "last finished generation is written and the job ends"});
  return program;
}

}  // namespace

// The checks run in a fixed order and the first that fails is returned, so a caller gets one error
// at a time. Later checks rely on earlier ones: the generation size is worked out only once the
// body search has settled its number of islands.
std::variant<EvolveOptions, cli::UsageError, cli::Help> ParseEvolveOptions(
    const std::vector<std::string>& args, EvolveProgram which) {
  EvolveOptions o;
  // The table writes into the local o, so it must not be kept beyond this call.
  const cli::Program program = EvolveCommandLine(o, which);
  const auto parsed = cli::Parse(program, args);
  if (const auto* e = std::get_if<cli::UsageError>(&parsed)) return *e;
  // Help is answered before the checks below, so asking for it needs neither an input file nor a
  // goal.
  if (std::holds_alternative<cli::Help>(parsed)) return cli::Help{};
  // Tells which flags were typed, which o cannot: a typed value may equal the default.
  const cli::Given& given = std::get<cli::Given>(parsed);
  if (!o.status.empty()) {
    // The one option allowed is --status itself.
    if (given.options.size() > 1 || !o.in.empty())
      return cli::UsageError{"--status FILE takes no input and no other option"};
    // Returned without the checks below, so there may be no scene and no goal in it: a caller has
    // to look at status before it uses anything else.
    return o;
  }
  // Past this chain exactly one of task and in is set, and a run with an input file has had its
  // goal typed. With a task no --goal is asked for, since the task brings its own.
  if (!o.task.empty()) {
    if (!o.in.empty())
      return cli::UsageError{"--task names the body: no input file '" + o.in + "' with it"};
    // Judged by the flag and not by its value: --task a.task --steps N is refused even when N is
    // the default number of steps.
    if (const std::string_view flag = given.first(kTrialGroup); !flag.empty())
      return cli::UsageError{"--task sets the goal, the steps and the keep height: no " +
                             std::string(flag) + " with it"};
  } else if (o.in.empty()) {
    // Tested before the goal, so that an empty command line is told about the missing file first.
    return cli::UsageError{"no input file"};
  } else if (!given.has("--goal")) {
    return cli::UsageError{"no --goal: " + std::string(kGoalChoices)};
  }
  // Runs after the whole line has been read, so --wheels may stand before or after --body.
  if (const std::string_view flag = given.first(kBodyGroup); !flag.empty() && !o.search.bodies)
    return cli::UsageError{std::string(flag) + " is an option of the body search: --body"};
  // The distance alone does not say whether new links are wanted, so this flag records that
  // --new-links was typed. ResultOptionsText writes "none" while it is false.
  o.body.newLinks = given.has("--new-links");
  if (o.search.bodies) {
    // Asks what was typed, because islands holds the default of 16 even when the user never named
    // it.
    if (given.has("--islands"))
      return cli::UsageError{"--body searches one population of bodies: no --islands with it"};
    // Stricter than the range in the table, which lets --population go up to 100000: for bodies
    // the limit is 1024.
    if (o.search.population > kMaxIslands)
      return cli::UsageError{
          "--body tunes each body of a generation on a thread of its own: "
          "--population " +
          std::to_string(kMaxIslands) + " at most"};
    // Replaces the default of 16 before the options are returned, so the search runs one
    // population and ResultOptionsText says "islands 1".
    o.search.islands = 1;
  }
  // By default 16 islands x 64 candidates make 1024 trials, and with --body 64 bodies x 256 tuning
  // trials make 16384. Values that are each in range can still be too large together: --islands
  // 1024 --population 100 makes 102400 trials, above the 100000 allowed for a batch.
  const unsigned long long generation = GenerationSize(o.search);
  // What a generation is made of, for the messages.
  const std::string size =
      o.search.bodies ? "--population " + std::to_string(o.search.population) + " bodies x " +
                            std::to_string(InnerTrials(o.search)) + " tuning trials"
                      : "--islands " + std::to_string(o.search.islands) + " x --population " +
                            std::to_string(o.search.population);
  // A body search's batches are bounded by its bodies (at most kMaxIslands) above.
  if (!o.search.bodies && generation > kMaxPopulation)
    return cli::UsageError{"a batch of " + std::to_string(generation) + " trials (" + size +
                           ") is more than " + std::to_string(kMaxPopulation)};
  // GenerationsOf gives at least one generation, so a smaller budget would be overrun by the
  // first. An equal budget passes and buys exactly one. With the defaults 600000 / 1024 buys 585
  // generations, and the last 960 trials stay unused.
  if (o.search.budget < generation)
    return cli::UsageError{"--budget (" + std::to_string(o.search.budget) +
                           ") is smaller than one generation (" + size + ")"};
  // The scene and the log would otherwise both be written under one name, and one of the results
  // would be lost.
  if (!o.log.empty() && o.log == o.out)
    return cli::UsageError{"--log and --out name the same file"};
  return o;
}

// The defaults in the help come from a fresh EvolveOptions. It has to be a named object, because
// the table refers to its fields while HelpText reads them.
std::string EvolveUsage(EvolveProgram program) {
  EvolveOptions defaults;
  return cli::HelpText(EvolveCommandLine(defaults, program));
}

// This text is hashed, so changing a label, the order or a number's format makes existing
// checkpoints refuse to resume. An option that can change the results must be added here, or a
// checkpoint could be continued under other settings. Threads, output names, the single step and
// the checkpoint options stay out, so they may differ between a run and its resumption.
std::string ResultOptionsText(const EvolveOptions& o) {
  // Empty for a plain search, whose text therefore does not depend on the body options. For --body
  // --body-reach 20 --new-links 50.5 it is " body reach 20 new-links 50.5 wheels off inner-budget
  // 256"; the leading space separates it from the link choice.
  const std::string body =
      o.search.bodies ? " body reach " + std::to_string(o.body.reach) + " new-links " +
                            (o.body.newLinks ? ShortestText(o.body.newLinkReach) : "none") +
                            " wheels " + (o.body.wheels ? "on" : "off") + " inner-budget " +
                            std::to_string(o.search.innerBudget)
                      : "";
  // The first piece must be a std::string: a literal and the pointer from AlgorithmName cannot be
  // added to each other.
  return std::string("algorithm ") + AlgorithmName(o.search.algorithm) + " budget " +
         std::to_string(o.search.budget) + " population " + std::to_string(o.search.population) +
         " islands " + std::to_string(o.search.islands) + " seed " + std::to_string(o.search.seed) +
         " goal " + GoalText(o.trial) + " steps " + std::to_string(o.trial.steps) +
         " keep-height " + ShortestText(o.trial.keepHeight) + " links " + LinkChoiceName(o.links) +
         body;
}

// Hashes the text and not the struct's memory, so padding, string addresses and the fields left
// out of the text have no effect.
std::uint64_t OptionsHash(const EvolveOptions& o) { return Fnv1a64(ResultOptionsText(o)); }

// The suffix is added to the whole name and replaces no extension: --out best.velk gives
// best.velk.checkpoint. Standard output has no name to extend, so a fixed one in the current
// directory is used.
std::string CheckpointPath(const EvolveOptions& o) {
  if (!o.checkpoint.empty()) return o.checkpoint;
  return o.out == "-" ? "velk-evolve.checkpoint" : o.out + ".checkpoint";
}

}  // namespace velk
