/*
 * Runs a scored trial in the window's live simulation and posts its score to the status line as
 * the steps go by. start() sets the switches and the scene to the trial's start state, then the
 * two callbacks given to the physics drive the rest: stepInputs() supplies a step's inputs and
 * stepped() scores it. A copy of the document taken after each step is compared with the live one,
 * so a change from outside ends the watch. The phase goes from Off to Running to Finished, and
 * end() brings it back to Off from either.
 */
#include "ui/trial_watch.h"

#include <QAction>
#include <QCheckBox>
#include <bit>
#include <charconv>

#include "core/construct.h"
#include "files/scene_reader.h"
#include "files/scene_writer.h"
#include "ui/frozen_run.h"
#include "ui/status_line.h"
#include "ui/window_physics.h"

namespace velk {
namespace {

// How long the line says why a watch ended, milliseconds.
constexpr std::uint32_t kEndedMs = 8000;

// A score with one decimal, whatever the locale.
std::string OneDecimal(double v) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 1);
  // A very large value in fixed notation can need over 300 digits; to_chars then reports an error
  // and JsonNumber writes it instead.
  return r.ec == std::errc() ? std::string(buf, r.ptr) : JsonNumber(v);
}

// Compares bits, not values: a NaN matches the same NaN, while 0.0 and -0.0 differ.
bool SameBits(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

}  // namespace

// The score is rounded until the last step, then written by JsonNumber. With 12.34 against a best
// of 20 at step 5 of 100, the text after the goal's name is ": 12.3 of 20.0 px (step 5 of 100)".
std::string WatchStatusText(Goal goal, const TrialResult& now, double best, unsigned long long step,
                            unsigned long long steps) {
  const bool last = step >= steps;
  std::string text = GoalName(goal);
  text += ": ";
  text += last ? JsonNumber(now.score) : OneDecimal(now.score);
  text += " of " + OneDecimal(best) + " px";
  if (now.rejected) text += ", fell below the keep height: scores 0";
  if (last)
    text += ": the trial's score";
  else
    text += " (step " + std::to_string(step) + " of " + std::to_string(steps) + ")";
  return text;
}

TrialWatch::TrialWatch(Context context) : c_(std::move(context)) {
  c_.physics.setSource(
      {.inputs = [this] { return stepInputs(); }, .stepped = [this] { stepped(); }});
}

// Both callbacks capture this, so they must be gone before the object is.
TrialWatch::~TrialWatch() { c_.physics.setSource({}); }

void TrialWatch::start(const TrialSetup& setup, double best) {
  end("a new watch began");  // a watch still on gives its check marks back first
  // Read after end(), which may just have given these back, and before the lines below overwrite
  // them.
  autoReverseBefore_ = c_.autoReverse->isChecked();
  ceilingBefore_ = c_.ceiling->isChecked();
  frozenBefore_ = c_.frozen.frozen();
  c_.autoReverse->setChecked(false);
  c_.ceiling->setChecked(true);
  c_.frozen.setFrozen(false);
  c_.simulate();
  putStartState();
  c_.followBot->setChecked(true);
  setup_ = setup;
  best_ = best;
  // The tracker and the shadow both start from the document putStartState() left, so it has to run
  // first.
  tracker_ = std::make_unique<TrialTracker>(c_.scene.doc, setup_);
  shadow_ = c_.scene.doc;
  width_ = c_.scene.view.ViewWidth;
  height_ = c_.scene.view.ViewHeight;
  loads_ = c_.scene.loads;
  phase_ = Phase::Running;
  shown_.clear();
  showScore();
}

void TrialWatch::putStartState() {
  Scene& s = c_.scene;
  // As velk-evolve and velk-sim see the scene's file: what the sliders can hold, the
  // numbers as written, cycle position 0, headings 0. What no file holds stays the window's.
  Document start;
  LoadDocument(start, SceneText(s.doc));
  start.EditMode = SimulateMode;
  start.VertexCount = s.doc.VertexCount;
  start.LastWallHit = s.doc.LastWallHit;  // read by no step without side walls
  s.doc = start;
  Interaction& in = s.interaction;
  ClearMultiSelect(in);  // no current vertex either
  in.CurrentLink = 0;
  in.DragState = Idle;
  in.DragVertex = in.HeldVertex = 0;
  in.HoverVertex = in.HoverLink = 0;
  if (in.Paused == kTrue) {
    in.Paused = kFalse;
    c_.controls.setPauseHighlight(false);
  }
  // While this is set, a call of sceneReplaced() does not end the watch.
  starting_ = true;
  c_.replaced();
  starting_ = false;
}

// Gives the first reason that holds, or an empty string. The document is compared last, so a load
// is reported as a load and not as a changed scene.
std::string TrialWatch::deviation() const {
  const Scene& s = c_.scene;
  const Interaction& in = s.interaction;
  if (s.loads != loads_) return "another scene was loaded";
  if (!c_.gestures.inRun() || s.doc.EditMode != SimulateMode) return "Simulate mode ended";
  if (in.DragState == Dragging && liveVertex(s.doc, in.HeldVertex)) return "a vertex was dragged";
  if (in.CurrentVertex != 0) return "a vertex was picked";
  if (in.Paused == kTrue) return "the muscles were paused";
  if (phase_ == Phase::Running && c_.frozen.frozen()) return "the run was frozen";
  if (phase_ == Phase::Finished && !c_.frozen.frozen()) return "the run went on";
  if (s.view.ViewWidth != width_ || s.view.ViewHeight != height_) return "the view changed size";
  if (c_.controls.autoReverse()) return "Auto Reverse was switched on";
  if (!c_.controls.ceilingEnabled()) return "the ceiling was switched off";
  return documentDeviation();
}

std::string TrialWatch::documentDeviation() const {
  const Document& d = c_.scene.doc;
  if (d == shadow_) return {};
  if (d.SideWalls != shadow_.SideWalls) return "the side walls were put up";
  if (!SameBits(d.settings.MuscleSpeed, shadow_.settings.MuscleSpeed))
    return "the muscle speed changed";
  Document settingsOnly = shadow_;
  // settingsOnly can differ from shadow_ in its settings alone, so the comparison below tests just
  // those.
  settingsOnly.settings = d.settings;
  if (!(settingsOnly == shadow_)) return "a setting changed";
  return "the scene was changed";
}

void TrialWatch::check() {
  if (phase_ == Phase::Off) return;
  const std::string why = deviation();
  if (!why.empty()) end(why);
}

void TrialWatch::sceneReplaced() {
  if (!starting_) end("the scene was replaced (Undo, Redo, Restart Run or Apply)");
}

void TrialWatch::interrupt(std::string_view why) { end(why, false); }

// Still available once the trial has finished; empty before the first start() and after end(),
// which drops the tracker.
std::optional<TrialResult> TrialWatch::result() const {
  if (!tracker_) return std::nullopt;
  return tracker_->result();
}

std::optional<PhysicsInputs> TrialWatch::stepInputs() {
  // Checked before the phase is read: a deviation turns the phase Off, and the step then gets no
  // trial inputs.
  check();
  if (phase_ != Phase::Running) return std::nullopt;
  return TrialInputs();
}

void TrialWatch::stepped() {
  if (phase_ != Phase::Running) return;
  tracker_->after();
  // Taken after the step, so that the step's own changes do not count as a deviation.
  shadow_ = c_.scene.doc;
  if (tracker_->steps() >= setup_.steps) {
    // The trial's last step: the run stops there, as Mode > Freeze stops it.
    phase_ = Phase::Finished;
    // The phase is already Finished here; under Running, deviation() would take this freeze for
    // the user's.
    c_.frozen.setFrozen(true);
  }
  showScore();
}

void TrialWatch::showScore() {
  const std::string text =
      WatchStatusText(setup_.goal, tracker_->result(), best_, tracker_->steps(), setup_.steps);
  if (text == shown_) return;
  shown_ = text;
  c_.status.post(
      kWatchOwner,
      {.text = text, .priority = StatusPriority::Normal, .lifetime = StatusLifetime::UntilCleared});
}

void TrialWatch::end(std::string_view why, bool giveFreezeBack) {
  if (phase_ == Phase::Off) return;
  // The run is frozen as the watch left it: not frozen while it ran, frozen at its end.
  const bool frozenByWatch = c_.frozen.frozen() == (phase_ == Phase::Finished);
  // Set after the line above has read the phase, and before the marks are given back, so that a
  // check() or end() they set off returns at once.
  phase_ = Phase::Off;
  tracker_.reset();
  // Given back, but for a mark the user changed meanwhile: the user's choice stays.
  if (!c_.autoReverse->isChecked()) c_.autoReverse->setChecked(autoReverseBefore_);
  if (c_.ceiling->isChecked()) c_.ceiling->setChecked(ceilingBefore_);
  // A run frozen before the start and ended halfway is frozen again. interrupt() passes false and
  // leaves the freeze as it is.
  if (giveFreezeBack && frozenByWatch) c_.frozen.setFrozen(frozenBefore_);
  c_.status.post(kWatchOwner, {.text = "Watch ended: " + std::string(why) + ".",
                               .priority = StatusPriority::Normal,
                               .lifetime = StatusLifetime::Timed,
                               .durationMs = kEndedMs});
}

}  // namespace velk
