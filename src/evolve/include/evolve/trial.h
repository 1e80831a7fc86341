// The optimiser's trial: a loaded document run for a number of steps in a fixed set-up
// (Simulate mode, Auto Reverse off, ceiling on, side walls off, the window's 640 x 341
// view) and scored for a goal: walk right, walk left, or jump.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/model.h"
#include "core/physics.h"

namespace velk {

enum class Goal : std::uint8_t {
  Walk,      // how far the mean X of the vertices moved right, pixels
  WalkLeft,  // how far it moved left, pixels
  Jump,      // the highest height of the lowest vertex over the run, pixels
};

// "walk", "walk-left", "jump"; nothing for any other text.
std::optional<Goal> ParseGoal(std::string_view name);
const char* GoalName(Goal g);

// A --keep-height value: a decimal number from 0 to 1 ("0.3", "1", ".5"); nothing otherwise.
std::optional<double> ParseKeepHeight(std::string_view text);

// Steps of a trial unless told otherwise.
inline constexpr unsigned long long kDefaultTrialSteps = 1000;

struct TrialSetup {
  Goal goal = Goal::Walk;
  unsigned long long steps = kDefaultTrialSteps;  // physics steps of one trial
  // A trial whose mean vertex height ever falls below keepHeight times its start scores 0
  // (a walker may not lie down and crawl). 0..1; 0, the default, rejects nothing.
  double keepHeight = 0;
};

struct TrialResult {
  double score = 0;  // the goal's measure, or 0 for a rejected trial
  // Mean X of the live vertices at the end minus at the start, pixels.
  double meanXMoved = 0;
  // Highest height (Y) of the lowest live vertex, over the start and every step, pixels.
  double highestLowest = 0;
  // Lowest mean height of the live vertices over the run divided by the mean height at the
  // start; 1 when the start's mean height is not above 0 (there is nothing to fall from).
  double lowestHeightRatio = 1;
  bool rejected = false;  // lowestHeightRatio < keepHeight, or a measure not finite
};

// The physics inputs of every trial: ceiling on, side walls and Auto Reverse off, nothing
// held, not paused, in the window's 640 x 341 view.
PhysicsInputs TrialInputs();

// The measures of one trial as its steps go: started on the document as the trial starts,
// told after each step, and asked for the result at any step, which is then what a trial
// of that many steps gives: RunTrial itself measures through it. The document must stay
// in place with the same live vertices while the tracker lives (a step keeps them).
class TrialTracker {
 public:
  TrialTracker(const Document& doc, const TrialSetup& setup);
  ~TrialTracker();
  TrialTracker(const TrialTracker&) = delete;
  TrialTracker& operator=(const TrialTracker&) = delete;

  // After each step of the document.
  void after();
  // Steps told so far.
  unsigned long long steps() const { return steps_; }
  // The trial's result as if it had been set up for the steps told so far.
  TrialResult result() const;

 private:
  struct Measures;
  std::unique_ptr<Measures> measures_;
  TrialSetup setup_;
  unsigned long long steps_ = 0;
};

// Runs one trial on a copy of loaded, which must be as a file load into an empty document
// leaves it (CyclePos 0, LastWallHit 0); the copy is put into Simulate mode.
TrialResult RunTrial(const Document& loaded, const TrialSetup& setup);

// The trials of many documents at once, in their order, each result bit for bit what
// RunTrial gives: documents of one body (the optimiser's candidates) run in lock step,
// kBatchLanes at a time, through the batch step; the rest one by one.
std::vector<TrialResult> RunTrials(std::span<const Document> loaded, const TrialSetup& setup);

// The fields of a trial's report as JSON members, without braces:
// "goal":"walk","steps":1000,"keep_height":0,"score":...,"mean_x_moved":...,
// "highest_lowest_height":...,"lowest_mean_height_ratio":...
// Every real is written in the shortest form that reads back as the same double.
std::string ReportFields(const TrialSetup& setup, const TrialResult& r);
// The same members inside braces: one JSON object.
std::string ReportJson(const TrialSetup& setup, const TrialResult& r);

// The shortest decimal text that reads back as the same double; "null" when not finite.
std::string JsonNumber(double v);

}  // namespace velk
