// Watch Trial: the optimiser's trial of the best settings found, run in the window as
// velk-evolve and velk-sim run it. The scene as written and read back, in Simulate mode
// from cycle position 0 with nothing current or selected, steps with the trial's inputs
// (no side walls, no Auto Reverse, the ceiling, the 640 x 341 view's walls whatever the
// layout) while the camera follows the bot and the status line shows the score so far;
// at the trial's last step the run freezes with the trial's score. Auto Reverse and the
// ceiling, check marks outside the history, are set for the watch and given back when it
// ends, as is the state of Mode > Freeze. Any input the trial does not have ends the watch, and the
// status line says which.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/controls.h"
#include "core/model.h"
#include "editor/gestures.h"
#include "evolve/trial.h"

class QAction;
class QCheckBox;

namespace velk {

class FrozenRun;
class StatusLine;
class WindowPhysics;

// The status line's text of a watch after `step` of `steps` steps with the result so far,
// for a search whose best score is `best`: "walk: 812.3 of 3020.3 px (step 412 of 1000)"
// while it runs, the score with one decimal; at the last step the score as velk-sim
// --report writes it (JsonNumber), "walk: 3020.2914062500005 of 3020.3 px, the trial's
// score after 1000 steps". A trial that fell below its keep height says so: it scores 0.
std::string WatchStatusText(Goal goal, const TrialResult& now, double best, unsigned long long step,
                            unsigned long long steps);

// Owner of the watch's messages on the status line.
inline constexpr std::string_view kWatchOwner = "watch";

class TrialWatch {
 public:
  struct Context {
    Scene& scene;
    Gestures& gestures;
    WindowPhysics& physics;  // whose steps the watch supplies the inputs of
    FrozenRun& frozen;
    StatusLine& status;
    Controls& controls;
    QAction* autoReverse;            // mnuAutoRev
    QCheckBox* ceiling;              // CHKTop
    QAction* followBot;              // mnuFollowBot
    std::function<void()> simulate;  // the window's Simulate command: a run of its own
    std::function<void()> replaced;  // after the watch has put the start state in place
  };
  explicit TrialWatch(Context context);
  ~TrialWatch();
  TrialWatch(const TrialWatch&) = delete;
  TrialWatch& operator=(const TrialWatch&) = delete;

  // After the Evolve dialog's step that applied the best settings and took the walls away:
  // the trial of setup, for a search whose best score is best, from its start state.
  void start(const TrialSetup& setup, double best);
  // Once a frame and before every step: ends the watch at an input the trial does not have.
  void check();
  // The document was put in place by Undo, Redo, Restart Run or Apply.
  void sceneReplaced();
  // An input the trial does not have that leaves nothing to see by the next check (Step):
  // the run's freeze stays as it is.
  void interrupt(std::string_view why);

  bool watching() const { return phase_ != Phase::Off; }
  bool finished() const { return phase_ == Phase::Finished; }
  // The trial's result so far (nothing while no watch is on).
  std::optional<TrialResult> result() const;

 private:
  enum class Phase { Off, Running, Finished };
  // Why the watch must end now; empty while nothing the trial lacks happened.
  std::string deviation() const;
  std::string documentDeviation() const;
  // The scene as the trial starts: written and read back, Simulate mode, cycle position 0,
  // nothing current, selected, held or paused.
  void putStartState();
  std::optional<PhysicsInputs> stepInputs();
  void stepped();
  void showScore();
  // Ends the watch: the check marks given back (but the one the user changed), and the
  // freeze when asked and the watch's own, the window's own inputs again, and the line
  // says why.
  void end(std::string_view why, bool giveFreezeBack = true);

  Context c_;
  Phase phase_ = Phase::Off;
  TrialSetup setup_;
  double best_ = 0;
  std::unique_ptr<TrialTracker> tracker_;
  Document shadow_;             // the document as the last step (or the start) left it
  int width_ = 0, height_ = 0;  // the view's size when the watch began
  std::uint32_t loads_ = 0;     // the scene's loads when the watch began
  bool autoReverseBefore_ = false, ceilingBefore_ = true, frozenBefore_ = false;
  bool starting_ = false;  // the watch itself is putting the start state in place
  std::string shown_;      // the score text last posted
};

}  // namespace velk
