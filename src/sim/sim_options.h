// The command line of velk-sim, the headless simulator: what to load, how many physics
// steps to run in which view, and where the result goes.
#pragma once

#include <string>
#include <variant>
#include <vector>

namespace velk {

struct SimOptions {
  std::string in;                // scene to load
  std::string out;               // --out: file to save; empty: the text goes to stdout
  unsigned long long steps = 1;  // --steps N
  bool stepsGiven = false;
  bool ceiling = true;            // --no-ceiling clears it
  bool autoReverse = true;        // --no-auto-reverse clears it
  bool paused = false;            // --paused
  bool bench = false;             // --bench: print steps per second instead of the scene
  int width = 640, height = 341;  // --size WxH: the view, pixels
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

inline constexpr const char* kSimUsage =
    "usage: velk-sim IN.velk [--steps N] [--out OUT.velk] [--no-ceiling] [--no-auto-reverse]"
    " [--paused] [--size WxH] [--bench]";

}  // namespace velk
