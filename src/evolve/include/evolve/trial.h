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
  // The highest height of the lowest vertex from the first step after which a vertex stood
  // on the ground (OnGround) onwards, pixels; 0 if none ever did.
  Jump,
  Climb,  // the highest the mean Y of the vertices rose above its start, pixels
  Cross,  // the farthest the mean X lay right of its start, whatever came after, pixels
  // steps - k + 1, k the first step after which the mean X lay reachDistance or more right
  // of its start; 0 if none.
  Reach,
};

// "walk", "walk-left", "jump", "climb", "cross"; nothing for any other text (reach takes a
// distance: StoreGoal).
std::optional<Goal> ParseGoal(std::string_view name);
// The goal's name; "reach" for Reach, whose whole text GoalText gives.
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
  double reachDistance = 0;  // pixels, above 0, for Goal::Reach
  // Also measure the behaviour descriptors (TrialResult's; velk-sim --report does), which
  // looks at the ground and the mean X after every step.
  bool descriptors = false;
};

// The behaviour descriptors' fixed ranges, the same for every body and goal.
inline constexpr double kMeanHeightMin = -100, kMeanHeightMax = 200;  // pixels
inline constexpr double kMeanSpeedMin = -3, kMeanSpeedMax = 3;        // pixels per step
inline constexpr double kDirectionChangesMax = 40;
// The move of the mean X against its last turn that counts as a change of direction.
inline constexpr double kTurnHysteresis = 5;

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
  // The first step after which a vertex stood on the ground; 0 if none did.
  unsigned long long firstContactStep = 0;
  // The behaviour descriptors, with TrialSetup::descriptors (else 0), each over the steps
  // 1..N: the mean of (the live vertices' mean Y minus its start), pixels; the fraction of
  // steps after which a vertex stood on the ground (OnGround); the mean X moved divided by
  // N, pixels per step; and how often the mean X turned, moving kTurnHysteresis or more
  // back from its farthest since the last turn (the first move of that size sets the
  // direction and is no turn).
  double meanHeight = 0, dutyFactor = 0, meanSpeed = 0;
  unsigned long long directionChanges = 0;
};

// A --goal value: a name ParseGoal reads, or "reach:X" with X a decimal distance in pixels
// above 0 and at most 10^7; sets the setup's goal (and distance). False, setup unchanged,
// for any other text.
bool StoreGoal(std::string_view text, TrialSetup& setup);
// The goal as StoreGoal reads it: "walk", ..., "reach:250".
std::string GoalText(const TrialSetup& setup);
// What a --goal value must be, for messages and help.
inline constexpr std::string_view kGoalChoices =
    "walk, walk-left, jump, climb, cross or reach:X (X pixels, above 0)";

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
// "highest_lowest_height":...,"lowest_mean_height_ratio":...,"first_contact_step":...,
// and with setup.descriptors "mean_height","duty_factor","mean_speed","direction_changes".
// Every real is written in the shortest form that reads back as the same double.
std::string ReportFields(const TrialSetup& setup, const TrialResult& r);
// The same members inside braces: one JSON object.
std::string ReportJson(const TrialSetup& setup, const TrialResult& r);

// The shortest decimal text that reads back as the same double; "null" when not finite.
std::string JsonNumber(double v);

}  // namespace velk
