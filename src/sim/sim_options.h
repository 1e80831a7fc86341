// The command line of velk-sim, the headless simulator: what to load, how many physics
// steps to run in which view, and where the result goes; or, with --report, which trial
// of the optimiser to run and report.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "evolve/trial.h"

namespace velk {

struct SimOptions {
  std::string in;                // scene to load
  std::string out;               // --out: file to save; empty or "-": the text goes to stdout
  unsigned long long steps = 1;  // --steps N
  bool stepsGiven = false;
  bool ceiling = true;            // --no-ceiling clears it
  bool walls = true;              // --no-walls clears it
  bool autoReverse = true;        // --no-auto-reverse clears it
  bool paused = false;            // --paused
  bool bench = false;             // --bench: print steps per second instead of the scene
  int width = 640, height = 341;  // --size WxH: the view, pixels
  // --report: run the optimiser's trial (--goal, --keep-height, --steps, default 1000 steps)
  // and print its report as one JSON line instead of the scene.
  bool report = false;
  TrialSetup trial;
};

// Steps of a --bench run without --steps.
inline constexpr unsigned long long kDefaultBenchSteps = 200000;

struct SimUsageError {
  std::string message;  // one line, without the program name
};
struct SimHelp {};

// Reads the arguments after the program name.
std::variant<SimOptions, SimUsageError, SimHelp> ParseSimOptions(
    const std::vector<std::string>& args);

// The --help text: the synopsis, then every option with its default.
inline constexpr const char* kSimUsage =
    "usage: velk-sim IN.velk [--steps N] [--out OUT.velk] [--no-ceiling] [--no-walls]\n"
    "                [--no-auto-reverse] [--paused] [--size WxH] [--bench]\n"
    "       velk-sim IN.velk --report --goal walk|walk-left|jump [--keep-height F] [--steps N]\n"
    "\n"
    "Loads IN as the window's loader does, runs N physics steps without a window and\n"
    "writes the resulting scene. With --report it runs the trial of velk-evolve instead\n"
    "(Simulate mode, Auto Reverse off, ceiling on, side walls off, a 640x341 view) and\n"
    "prints one JSON line: goal, steps, keep_height, score, mean_x_moved,\n"
    "highest_lowest_height, lowest_mean_height_ratio.\n"
    "\n"
    "  --steps N          physics steps to run, 0..10^12 (default 1; 200000 with --bench;\n"
    "                     1000 with --report)\n"
    "  --out OUT.velk     write the scene to OUT, - for standard output (default: -)\n"
    "  --no-ceiling       no ceiling, as with \"Ceiling Enabled\" unchecked (default: ceiling)\n"
    "  --no-walls         no side walls (default: walls): vertices pass the left and right\n"
    "                     edges of the view and Auto Reverse never fires\n"
    "  --no-auto-reverse  the speed never reverses at a side wall (default: Auto Reverse on)\n"
    "  --paused           muscle cycle frozen, plain rest lengths (default: running)\n"
    "  --size WxH         the view in pixels, each 1..32767 (default 640x341): right wall\n"
    "                     at W - 3, ceiling at H - 6\n"
    "  --bench            print steps per second instead of the scene (default: off)\n"
    "  --report           run the optimiser's trial and print its report (default: off);\n"
    "                     only --goal, --keep-height and --steps go with it\n"
    "  --goal G           with --report, no default: walk (mean X moved right),\n"
    "                     walk-left, or jump (highest height of the lowest vertex)\n"
    "  --keep-height F    with --report, default 0 (never): score 0 when the mean vertex\n"
    "                     height ever falls below F times its start, F from 0 to 1\n"
    "  --help             this text\n"
    "\n"
    "Exit status: 0 done, 1 the result could not be written, 2 bad use (nothing written).";

}  // namespace velk
