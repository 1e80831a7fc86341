// Mode > Freeze and Step: a frozen run draws its frames without physics steps and steps
// once at each Step. The entries' check mark and enabled state and the status line's
// frozen mark follow it; the physics step is the one every Simulate-mode frame runs.
#pragma once

#include "core/controls.h"
#include "core/model.h"
#include "editor/gestures.h"

class QAction;

namespace velk {

class StatusLine;

// One physics step with the window's inputs (the ceiling check box, Auto Reverse); the
// speed label follows a speed the step changed.
void WindowPhysicsStep(Scene& scene, Controls& controls);

class FrozenRun {
 public:
  struct Entries {
    QAction* freeze;  // mnuFreeze, checked while frozen
    QAction* step;    // mnuStep, enabled only while a frozen run is on
  };
  FrozenRun(Scene& scene, Gestures& gestures, Controls& controls, StatusLine& status,
            Entries entries);

  void setFrozen(bool frozen);
  // Step: one physics step of a frozen run, within the run's step of the history.
  void step();
  // The physics of a Simulate-mode frame: a step unless frozen.
  void physicsFrame();
  // Once a frame: Step enabled, the status line marked while frozen.
  void refresh();

 private:
  Scene& scene_;
  Gestures& gestures_;
  Controls& controls_;
  StatusLine& status_;
  Entries entries_;
  bool frozen_ = false;
};

}  // namespace velk
