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
  int lanes = 0;                  // --lanes K with --bench: K copies in lock step; 0 none
  int width = 640, height = 341;  // --size WxH: the view, pixels
  // --report: run the optimiser's trial (--goal, --keep-height, --steps, default 1000 steps)
  // and print its report as one JSON line instead of the scene.
  bool report = false;
  TrialSetup trial;

  // Pictures of the run, drawn by the window's renderer in a view of --size.
  std::string png;    // --png: the scene after the steps; "-" standard output
  std::string gif;    // --gif: an animation from step 0, a frame every `every` steps
  std::string trace;  // --trace: CSV rows step,vertex,x,y from step 0, every `every` steps
  unsigned long long every = 0;  // --every K; 0: not given (GIF every 2, trace every 1)
  int fps = 20;                  // --fps F, 1..50: the GIF's frames per second
  bool handles = false;          // --handles: the View menu's Link Handles checked
  bool vertices = true;          // --no-vertices clears it
  bool links = true;             // --no-links clears it
};

// Frame and row intervals when --every is not given.
inline constexpr unsigned long long kDefaultGifEvery = 2;
inline constexpr unsigned long long kDefaultTraceEvery = 1;

// Most lanes of --lanes.
inline constexpr int kMaxSimLanes = 4096;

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
    "                [--no-auto-reverse] [--paused] [--size WxH] [--bench [--lanes K]]\n"
    "                [--png OUT.png] [--gif OUT.gif] [--trace OUT.csv] [--every K] [--fps F]\n"
    "                [--handles] [--no-vertices] [--no-links]\n"
    "       velk-sim IN.velk --report --goal walk|walk-left|jump [--keep-height F] [--steps N]\n"
    "\n"
    "Loads IN as the window's loader does, runs N physics steps without a window and\n"
    "writes the resulting scene (or, when --png, --gif or --trace is given, those alone;\n"
    "pictures are the window's Main view of that size, drawn by the same renderer). With\n"
    "--report it runs the trial of velk-evolve instead (Simulate mode, Auto Reverse off,\n"
    "ceiling on, side walls off, a 640x341 view) and prints one JSON line: goal, steps,\n"
    "keep_height, score, mean_x_moved, highest_lowest_height, lowest_mean_height_ratio.\n"
    "\n"
    "  --steps N          physics steps to run, 0..10^12 (default 1; 200000 with --bench;\n"
    "                     1000 with --report)\n"
    "  --out OUT.velk     write the scene to OUT, - for standard output (default: -, or\n"
    "                     none when --png, --gif or --trace is given)\n"
    "  --no-ceiling       no ceiling, as with \"Ceiling Enabled\" unchecked (default: ceiling)\n"
    "  --no-walls         no side walls (default: walls): vertices pass the left and right\n"
    "                     edges of the view and Auto Reverse never fires\n"
    "  --no-auto-reverse  the speed never reverses at a side wall (default: Auto Reverse on)\n"
    "  --paused           muscle cycle frozen, plain rest lengths (default: running)\n"
    "  --size WxH         the view in pixels, each 1..32767 (default 640x341): right wall\n"
    "                     at W - 3, ceiling at H - 6\n"
    "  --bench            print steps per second instead of the scene (default: off)\n"
    "  --lanes K          with --bench, default none (one scene, the single step): K\n"
    "                     copies of IN advanced together by the batch step, K from 1 to\n"
    "                     4096; prints lane-steps per second; --out gets the first copy\n"
    "  --png OUT.png      the picture after the steps (default: none); - standard output\n"
    "  --gif OUT.gif      an animated GIF of the run (default: none): step 0, then a frame\n"
    "                     every K steps up to N, looping; - standard output\n"
    "  --trace OUT.csv    vertex positions (default: none): rows step,vertex,x,y from step\n"
    "                     0, every K steps up to N, numbers as in the scene file;\n"
    "                     - standard output\n"
    "  --every K          steps between GIF frames and trace rows, 1..10^12 (default: 2 for\n"
    "                     the GIF, 1 for the trace)\n"
    "  --fps F            frames per second of the GIF, 1..50 (default 20: with K = 2 it\n"
    "                     plays in real time, as the window runs 40 steps a second)\n"
    "  --handles          pictures show the link handles (default: off, as in the window)\n"
    "  --no-vertices      pictures leave out vertices and wheels (default: shown)\n"
    "  --no-links         pictures leave out the link lines (default: shown)\n"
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
