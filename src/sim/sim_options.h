// The command line of velk-sim, the headless simulator: what to load, how many physics
// steps to run in which view, and where the result goes; or, with --report, which trial
// of the optimiser to run and report.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "cli/options.h"
#include "evolve/trial.h"

namespace velk {

struct SimOptions {
  std::string in;                // scene to load
  std::string out;               // --out: file to save; empty or "-": the text goes to stdout
  unsigned long long steps = 1;  // --steps N
  bool stepsGiven = false;
  bool ceiling = true;  // --no-ceiling clears it
  // The side walls: as the scene says (S0: none) unless --walls or --no-walls is given.
  bool forceWalls = false;        // --walls
  bool noWalls = false;           // --no-walls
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
  bool follow = false;           // --follow: the camera follows the bot, once a step
  double zoom = 1;               // --zoom Z, kMinZoom..kMaxZoom: the pictures' camera zoom
};

// Frame and row intervals when --every is not given.
inline constexpr unsigned long long kDefaultGifEvery = 2;
inline constexpr unsigned long long kDefaultTraceEvery = 1;

// Most lanes of --lanes.
inline constexpr int kMaxSimLanes = 4096;

// Steps of a --bench run without --steps.
inline constexpr unsigned long long kDefaultBenchSteps = 200000;

// Most steps of --steps.
inline constexpr unsigned long long kMaxSimSteps = 1'000'000'000'000ULL;

// Reads the arguments after the program name.
std::variant<SimOptions, cli::UsageError, cli::Help> ParseSimOptions(
    const std::vector<std::string>& args);

// The --help text: the synopsis, then every option with its default.
std::string SimUsage();

}  // namespace velk
