// Mode > Freeze and Step: a frozen run draws its frames without physics steps and steps
// once at each Step. The entries' check mark and enabled state and the status line's
// frozen mark follow it; the physics step is the window's (ui/window_physics.h), the one
// every Simulate-mode frame runs.
#pragma once

#include "core/model.h"
#include "editor/gestures.h"

class QAction;

namespace velk {

class StatusLine;
class WindowPhysics;

class FrozenRun {
 public:
  struct Entries {
    QAction* freeze;  // mnuFreeze, checked while frozen
    QAction* step;    // mnuStep, enabled only while a frozen run is on
  };
  FrozenRun(Scene& scene, Gestures& gestures, WindowPhysics& physics, StatusLine& status,
            Entries entries);

  void setFrozen(bool frozen);
  bool frozen() const { return frozen_; }
  // Step: one physics step of a frozen run, within the run's step of the history.
  void step();
  // The physics of a Simulate-mode frame: a step unless frozen.
  void physicsFrame();
  // Once a frame: Step enabled, the status line marked while frozen.
  void refresh();

 private:
  Scene& scene_;
  Gestures& gestures_;
  WindowPhysics& physics_;
  StatusLine& status_;
  Entries entries_;
  bool frozen_ = false;
};

}  // namespace velk
