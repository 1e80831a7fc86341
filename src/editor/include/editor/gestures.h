// The start and end of every gesture that may change the document (a click, a drag from
// press to release, a strip drag, a typed field, a menu command, a whole simulation
// run), so that each becomes one step of the history. Gestures nest: only the outermost
// one makes a step, and everything inside a run belongs to the run.
#pragma once

#include <string>

#include "core/model.h"

namespace velk {

// Where finished steps go: the window's undo stack.
struct StepSink {
  virtual ~StepSink() = default;
  // A step that changed the document from before to after. Consecutive steps with the same
  // non-zero mergeKey may be merged into one (the keystrokes of one typed field).
  virtual void recordStep(const std::string& name, const Document& before, const Document& after,
                          int mergeKey) = 0;
};

// The name of a step told by what it did to the tables: "Add Vertex", "Delete Vertex",
// "Add Link", "Delete Link", "Move Vertex", or "Edit Scene".
std::string DescribeChange(const Document& before, const Document& after);

inline constexpr const char* kRunStepName = "Simulation Run";

struct GestureOptions {
  int mergeKey = 0;  // see StepSink
  // A step of its own even during a run (a load): when it changes the document, the run
  // ends where it began and it follows the run; when it changes nothing the run goes on.
  bool ownStep = false;
  // With ownStep: a step after which the run goes on, when the document is still in
  // Simulate mode (Side Walls, Apply, Watch Trial). The step is recorded as the run's end
  // is, in Construct mode, and the run that goes on is a run of its own from there: Undo
  // of either lands in Construct mode with no run open.
  bool runGoesOn = false;
};

class Gestures {
 public:
  Gestures(const Document& doc, StepSink& sink) : doc_(doc), sink_(sink) {}

  // Opens a gesture; an empty name is filled in by DescribeChange when it ends.
  void begin(std::string name = {}, GestureOptions options = {});
  // Closes the innermost gesture; the outermost one outside a run records a step when the
  // document changed. Without an open gesture it does nothing.
  void end();
  // Names the open outermost gesture (a name known only once a dialog has answered).
  void rename(std::string name);
  template <typename F>
  void run(std::string name, F&& f, GestureOptions options = {}) {
    begin(std::move(name), options);
    f();
    end();
  }
  bool open() const { return depth_ > 0; }

  // A run: from the user's switch to Simulate mode until the return to Construct mode.
  // beginRun records the document as the run's start (a gesture still open is recorded
  // up to here first); endRun makes the run one step whose result is in Construct mode.
  void beginRun();
  void endRun();
  bool inRun() const { return run_; }
  const Document& runStart() const { return runBefore_; }

  // Ends the run and every open gesture, recording what they changed: before the document
  // is replaced by an undo or a redo.
  void closeAll();

 private:
  void recordIfChanged(const std::string& name, const Document& before, const Document& after,
                       int mergeKey);

  const Document& doc_;
  StepSink& sink_;
  int depth_ = 0;
  Document before_;  // the document when the outermost gesture began
  std::string name_;
  int mergeKey_ = 0;
  bool ownInRun_ = false;   // the open gesture is an own step inside a run
  bool runGoesOn_ = false;  // and the run goes on after it
  bool run_ = false;
  Document runBefore_;
};

}  // namespace velk
