#include "evolve/trial.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <span>
#include <vector>

#include "core/batch_physics.h"
#include "evolve/batch.h"

namespace velk {
std::optional<Goal> ParseGoal(std::string_view name) {
  for (Goal g : {Goal::Walk, Goal::WalkLeft, Goal::Jump, Goal::Climb, Goal::Cross})
    if (name == GoalName(g)) return g;
  return std::nullopt;
}

bool StoreGoal(std::string_view text, TrialSetup& setup) {
  if (const auto g = ParseGoal(text)) {
    setup.goal = *g;
    return true;
  }
  constexpr std::string_view kReach = "reach:";
  if (!text.starts_with(kReach)) return false;
  const std::string_view number = text.substr(kReach.size());
  double v = 0;
  const char* end = number.data() + number.size();
  const auto r = std::from_chars(number.data(), end, v, std::chars_format::fixed);
  if (number.empty() || r.ec != std::errc() || r.ptr != end || !(v > 0 && v <= 1e7)) return false;
  setup.goal = Goal::Reach;
  setup.reachDistance = v;
  return true;
}

std::string GoalText(const TrialSetup& setup) {
  if (setup.goal != Goal::Reach) return GoalName(setup.goal);
  return std::string("reach:") + JsonNumber(setup.reachDistance);
}

std::optional<double> ParseKeepHeight(std::string_view text) {
  double v = 0;
  const char* end = text.data() + text.size();
  const auto r = std::from_chars(text.data(), end, v, std::chars_format::fixed);
  if (text.empty() || r.ec != std::errc() || r.ptr != end || !(v >= 0 && v <= 1))
    return std::nullopt;
  return v;
}

const char* GoalName(Goal g) {
  switch (g) {
    case Goal::Walk:
      return "walk";
    case Goal::WalkLeft:
      return "walk-left";
    case Goal::Jump:
      return "jump";
    case Goal::Climb:
      return "climb";
    case Goal::Cross:
      return "cross";
    case Goal::Reach:
      return "reach";
  }
  return "walk";
}

PhysicsInputs TrialInputs() {
  PhysicsInputs in;
  in.ceiling = true;
  in.walls = false;
  in.autoReverse = false;
  in.paused = false;
  in.heldVertex = 0;
  SetInputsView(in, 640, 341);  // RightWall 637, Ceiling 335
  return in;
}

namespace {

// What a trial keeps of its run: the mean X at the start and at the end, the farthest
// mean X, and the first step at which the mean X lay a goal's distance right of its start
// (with cross and reach:X only), the mean height at the start, its highest and lowest
// over the start and every step, the highest height of the lowest vertex over the start
// and every step, and the same from the first step after which a vertex stood on the
// ground (0 if none) onwards.
struct TrialTrack {
  double startMeanX = 0, endMeanX = 0, farthestMeanX = 0, startMeanY = 0;
  double highestLowest = 0, lowestMeanY = 0, highestMeanY = 0;
  unsigned long long firstContactStep = 0, reachStep = 0;
  double highestLowestSinceContact = 0;
  // With descriptors: the sum over the steps of the mean height above its start, the steps
  // on the ground and the turns of the mean X.
  double heightAboveStart = 0;
  unsigned long long groundSteps = 0, turns = 0;
};

TrialResult Score(const TrialTrack& t, const TrialSetup& setup) {
  TrialResult r;
  r.meanXMoved = t.endMeanX - t.startMeanX;
  r.highestLowest = t.highestLowest;
  r.lowestHeightRatio = t.startMeanY > 0 ? t.lowestMeanY / t.startMeanY : 1.0;
  r.firstContactStep = t.firstContactStep;
  if (setup.descriptors && setup.steps > 0) {
    const auto steps = static_cast<double>(setup.steps);
    r.meanHeight = t.heightAboveStart / steps;
    r.dutyFactor = static_cast<double>(t.groundSteps) / steps;
    r.meanSpeed = r.meanXMoved / steps;
    r.directionChanges = t.turns;
  }
  switch (setup.goal) {
    case Goal::Walk:
      r.score = r.meanXMoved;
      break;
    case Goal::WalkLeft:
      r.score = -r.meanXMoved;
      break;
    case Goal::Jump:
      r.score = t.firstContactStep > 0 ? t.highestLowestSinceContact : 0;
      break;
    case Goal::Climb:
      r.score = t.highestMeanY - t.startMeanY;
      break;
    case Goal::Cross:
      r.score = t.farthestMeanX - t.startMeanX;
      break;
    case Goal::Reach:
      r.score = t.reachStep > 0 ? static_cast<double>(setup.steps - t.reachStep + 1) : 0;
      break;
  }
  // A run that lay down, or whose measures left the finite range, earns nothing.
  r.rejected = r.lowestHeightRatio < setup.keepHeight || !std::isfinite(r.score) ||
               !std::isfinite(r.lowestHeightRatio);
  if (r.rejected) r.score = 0;
  return r;
}

// The positions of one document as rows of one lane, and those of a batch as rows of its
// padded lanes: the two sources the measures below read.
struct DocumentRows {
  // A vertex's radius as a row of one lane.
  struct OneRadius {
    double radius;
    double operator[](std::size_t) const { return radius; }
  };
  const Document& doc;
  std::size_t lanes() const { return 1; }
  const float* X(int slot) const { return &doc.Vertices[slot].X; }
  const float* Y(int slot) const { return &doc.Vertices[slot].Y; }
  OneRadius Radius(int slot) const { return {static_cast<double>(doc.Vertices[slot].Radius)}; }
  const BlockIndex* blocks() const { return doc.Blocks.index(); }
};
struct BatchRows {
  const PhysicsBatch& batch;
  std::size_t lanes() const { return static_cast<std::size_t>(batch.padded()); }
  LaneRow<double> X(int slot) const { return batch.RowX(slot); }  // floats, exactly
  LaneRow<double> Y(int slot) const { return batch.RowY(slot); }
  LaneRow<double> Radius(int slot) const { return batch.RowRadius(slot); }
  const BlockIndex* blocks() const { return batch.blocks(); }
};

// The measures of a trial, lane by lane, over the live vertices in slot order: each
// lane's sums run vertex by vertex in double, its extremes update after every step. The
// height sums and the lowest height take part in every step: the lowest and highest mean
// heights are the extreme sums divided once by the count, the same numbers as the
// extremes of the means, as division by a positive count keeps the order. The mean X is
// taken at the start and after the last step, and after every step only for the goals
// that read it there (cross, reach:X); the ground is looked at after each step until a
// vertex has stood on it.
template <class Rows>
class TrialTracks {
 public:
  TrialTracks(const Rows& rows, const std::vector<int>& live, const TrialSetup& setup)
      : rows_(rows),
        live_(live),
        lanes_(rows.lanes()),
        everyStepX_(setup.goal == Goal::Cross || setup.goal == Goal::Reach || setup.descriptors),
        descriptors_(setup.descriptors),
        reachDistance_(setup.reachDistance),
        sumY_(lanes_),
        lowest_(lanes_),
        startX_(lanes_),
        meanX_(lanes_),
        firstContact_(lanes_),
        reachStep_(lanes_),
        sinceContact_(lanes_),
        heightAboveStart_(lanes_),
        groundSteps_(lanes_),
        turns_(lanes_),
        direction_(lanes_),
        turnFrom_(lanes_) {
    Heights();
    highestLowest_ = lowest_;
    lowestSumY_ = sumY_;
    highestSumY_ = sumY_;
    startSumY_ = sumY_;
    MeansX(startX_);
    farthestX_ = startX_;
    turnFrom_ = startX_;
  }

  void After() {
    ++steps_;
    Heights();
    for (std::size_t k = 0; k < lanes_; ++k) {
      highestLowest_[k] = std::max(highestLowest_[k], lowest_[k]);
      lowestSumY_[k] = std::min(lowestSumY_[k], sumY_[k]);
      highestSumY_[k] = std::max(highestSumY_[k], sumY_[k]);
    }
    Ground();
    if (!everyStepX_) return;
    MeansX(meanX_);
    for (std::size_t k = 0; k < lanes_; ++k) {
      farthestX_[k] = std::max(farthestX_[k], meanX_[k]);
      if (reachStep_[k] == 0 && meanX_[k] - startX_[k] >= reachDistance_) reachStep_[k] = steps_;
      if (descriptors_) {
        heightAboveStart_[k] += Mean(sumY_[k]) - Mean(startSumY_[k]);
        Turn(k, meanX_[k]);
      }
    }
  }

  // Lane k's track after the last step (After called for it).
  std::vector<TrialTrack> Tracks(std::size_t count) const {
    std::vector<double> endX(lanes_);
    MeansX(endX);
    std::vector<TrialTrack> t(count);
    for (std::size_t k = 0; k < count; ++k) {
      t[k].startMeanX = startX_[k];
      t[k].startMeanY = Mean(startSumY_[k]);
      t[k].endMeanX = endX[k];
      t[k].farthestMeanX = farthestX_[k];
      t[k].highestLowest = highestLowest_[k];
      t[k].lowestMeanY = Mean(lowestSumY_[k]);
      t[k].highestMeanY = Mean(highestSumY_[k]);
      t[k].firstContactStep = firstContact_[k];
      t[k].reachStep = reachStep_[k];
      t[k].highestLowestSinceContact = sinceContact_[k];
      t[k].heightAboveStart = heightAboveStart_[k];
      t[k].groundSteps = groundSteps_[k];
      t[k].turns = turns_[k];
    }
    return t;
  }

 private:
  double Mean(double sum) const {
    return live_.empty() ? 0 : sum / static_cast<double>(live_.size());
  }
  void Heights() {
    std::fill(sumY_.begin(), sumY_.end(), 0.0);
    if (live_.empty()) return std::fill(lowest_.begin(), lowest_.end(), 0.0);
    const auto first = rows_.Y(live_.front());
    for (std::size_t k = 0; k < lanes_; ++k) lowest_[k] = first[k];
    for (int i : live_) {
      const auto y = rows_.Y(i);
      for (std::size_t k = 0; k < lanes_; ++k) {
        sumY_[k] += y[k];
        lowest_[k] = std::min(lowest_[k], static_cast<double>(y[k]));
      }
    }
  }
  // The first step after which a vertex stands on the ground, lane by lane, and the
  // highest lowest height from that step on.
  // With descriptors, also the steps with a vertex on the ground.
  void Ground() {
    const BlockIndex* blocks = rows_.blocks();
    for (std::size_t k = 0; k < lanes_; ++k) {
      if (firstContact_[k] == 0 || descriptors_) {
        bool onGround = false;
        for (int i : live_)
          if (OnGround(rows_.X(i)[k], rows_.Y(i)[k], rows_.Radius(i)[k], blocks)) {
            onGround = true;
            break;
          }
        if (onGround && firstContact_[k] == 0) {
          firstContact_[k] = steps_;
          sinceContact_[k] = lowest_[k];
        }
        if (onGround) ++groundSteps_[k];
      }
      if (firstContact_[k] != 0) sinceContact_[k] = std::max(sinceContact_[k], lowest_[k]);
    }
  }
  // The mean X of lane k after a step, against the farthest since its last turn.
  void Turn(std::size_t k, double x) {
    const double from = turnFrom_[k];
    if (direction_[k] == 0) {
      if (x >= from + kTurnHysteresis || x <= from - kTurnHysteresis) {
        direction_[k] = x > from ? 1 : -1;
        turnFrom_[k] = x;
      }
    } else if (direction_[k] > 0 ? x > from : x < from) {
      turnFrom_[k] = x;  // farther on the way it goes
    } else if (direction_[k] > 0 ? x <= from - kTurnHysteresis : x >= from + kTurnHysteresis) {
      ++turns_[k];
      direction_[k] = static_cast<signed char>(-direction_[k]);
      turnFrom_[k] = x;
    }
  }
  void MeansX(std::vector<double>& out) const {
    std::fill(out.begin(), out.end(), 0.0);
    if (live_.empty()) return;
    for (int i : live_) {
      const auto x = rows_.X(i);
      for (std::size_t k = 0; k < lanes_; ++k) out[k] += x[k];
    }
    for (double& v : out) v /= static_cast<double>(live_.size());
  }

  const Rows& rows_;
  const std::vector<int>& live_;
  std::size_t lanes_;
  bool everyStepX_;
  bool descriptors_;
  double reachDistance_;
  unsigned long long steps_ = 0;
  std::vector<double> sumY_, lowest_, highestLowest_, lowestSumY_, highestSumY_, startX_,
      startSumY_, meanX_, farthestX_;
  std::vector<unsigned long long> firstContact_, reachStep_;
  std::vector<double> sinceContact_;
  std::vector<double> heightAboveStart_;
  std::vector<unsigned long long> groundSteps_, turns_;
  std::vector<signed char> direction_;  // of the mean X since the last turn; 0 before any
  std::vector<double> turnFrom_;        // the farthest mean X since the last turn
};

// The live vertex slots of doc, ascending (the order of the steps and the measures), and
// in `slots` the live slots of both tables.
std::vector<int> LiveVertices(const Document& doc, LiveSlots& slots) {
  CollectLiveSlots(doc, slots);
  return std::vector<int>(slots.vertices.begin(), slots.vertices.begin() + slots.vertexCount);
}

}  // namespace

// One document's measures: its rows, its live vertices and their tracks, kept in place
// for the tracks that refer to them.
struct TrialTracker::Measures {
  Measures(const Document& doc, const TrialSetup& setup)
      : rows{doc}, live(LiveVertices(doc, slots)), tracks(rows, live, setup) {}
  DocumentRows rows;
  LiveSlots slots;
  std::vector<int> live;
  TrialTracks<DocumentRows> tracks;
};

TrialTracker::TrialTracker(const Document& doc, const TrialSetup& setup)
    : measures_(std::make_unique<Measures>(doc, setup)), setup_(setup) {}

TrialTracker::~TrialTracker() = default;

void TrialTracker::after() {
  measures_->tracks.After();
  ++steps_;
}

TrialResult TrialTracker::result() const {
  TrialSetup setup = setup_;
  setup.steps = steps_;
  return Score(measures_->tracks.Tracks(1).front(), setup);
}

TrialResult RunTrial(const Document& loaded, const TrialSetup& setup) {
  Document doc = loaded;
  doc.EditMode = SimulateMode;
  // The steps neither add nor remove objects nor change a setting the step's constants
  // come from: the live slots and the constants are found once, for every step.
  LiveSlots slots;
  CollectLiveSlots(doc, slots);
  const StepConstants constants = FromSettings(doc.settings, TrialInputs());
  TrialTracker tracker(doc, setup);
  for (unsigned long long step = 0; step < setup.steps; ++step) {
    StepLive(doc, constants, slots);  // bit for bit Cycle_Physics
    tracker.after();
  }
  return tracker.result();
}

std::vector<TrialResult> RunTrials(std::span<const Document> loaded, const TrialSetup& setup) {
  std::vector<TrialResult> results(loaded.size());
  std::size_t first = 0;
  // Whole groups go through the batch step while they share the first one's topology; a
  // group smaller than a vector block, or of another topology, runs trial by trial.
  while (loaded.size() - first >= static_cast<std::size_t>(kBatchBlock)) {
    const std::size_t count = NextGroupSize(loaded.size() - first, 1);
    const std::span<const Document> group = loaded.subspan(first, count);
    // Each thread keeps its batch's arrays from group to group.
    thread_local PhysicsBatch batch;
    if (!batch.Load(group)) break;
    LiveSlots slots;
    const std::vector<int> live = LiveVertices(group.front(), slots);
    const BatchRows rows{batch};
    TrialTracks tracks(rows, live, setup);
    const PhysicsInputs in = TrialInputs();
    for (unsigned long long step = 0; step < setup.steps; ++step) {
      batch.Step(in);  // each lane bit for bit Cycle_Physics
      tracks.After();
    }
    const std::vector<TrialTrack> lanes = tracks.Tracks(count);
    for (std::size_t k = 0; k < count; ++k) results[first + k] = Score(lanes[k], setup);
    first += count;
  }
  for (; first < loaded.size(); ++first) results[first] = RunTrial(loaded[first], setup);
  return results;
}

std::string JsonNumber(double v) {
  if (!std::isfinite(v)) return "null";
  if (v == 0) return "0";  // also for -0, which JSON readers treat alike anyway
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);  // shortest round trip
  return std::string(buf, res.ptr);
}

std::string ReportFields(const TrialSetup& setup, const TrialResult& r) {
  std::string s;
  s += "\"goal\":\"";
  s += GoalText(setup);
  s += "\",\"steps\":" + std::to_string(setup.steps);
  s += ",\"keep_height\":" + JsonNumber(setup.keepHeight);
  s += ",\"score\":" + JsonNumber(r.score);
  s += ",\"mean_x_moved\":" + JsonNumber(r.meanXMoved);
  s += ",\"highest_lowest_height\":" + JsonNumber(r.highestLowest);
  s += ",\"lowest_mean_height_ratio\":" + JsonNumber(r.lowestHeightRatio);
  s += ",\"first_contact_step\":" + std::to_string(r.firstContactStep);
  if (setup.descriptors) {
    s += ",\"mean_height\":" + JsonNumber(r.meanHeight);
    s += ",\"duty_factor\":" + JsonNumber(r.dutyFactor);
    s += ",\"mean_speed\":" + JsonNumber(r.meanSpeed);
    s += ",\"direction_changes\":" + std::to_string(r.directionChanges);
  }
  return s;
}

std::string ReportJson(const TrialSetup& setup, const TrialResult& r) {
  // Appended piece by piece: GCC 12 gives a false -Wrestrict for "literal" + string.
  std::string s(1, '{');
  s += ReportFields(setup, r);
  s += '}';
  return s;
}

}  // namespace velk
