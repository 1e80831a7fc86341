/*
 * Lets the physics run frame by frame, or holds it and moves it one step at a time. physicsFrame
 * does nothing while frozen, and step does nothing unless frozen in Simulate mode, so a frame and
 * a single step do not both advance the run.
 */
#include "ui/frozen_run.h"

#include <QAction>

#include "ui/status_line.h"
#include "ui/window_physics.h"

namespace velk {

FrozenRun::FrozenRun(Scene& scene, Gestures& gestures, WindowPhysics& physics, StatusLine& status,
                     Entries entries)
    : scene_(scene), gestures_(gestures), physics_(physics), status_(status), entries_(entries) {}

void FrozenRun::setFrozen(bool frozen) {
  frozen_ = frozen;
  // setChecked can call back into setFrozen through the entry's handler; frozen_ is already set
  // and the mark then agrees, so the nested call goes no deeper.
  if (entries_.freeze->isChecked() != frozen) entries_.freeze->setChecked(frozen);
  refresh();
}

void FrozenRun::step() {
  if (!frozen_ || scene_.doc.EditMode != SimulateMode) return;
  // Within a run, which it belongs to.
  gestures_.run("Step", [this] { physics_.step(); });
  refresh();
}

void FrozenRun::physicsFrame() {
  if (!frozen_) physics_.step();
}

void FrozenRun::refresh() {
  entries_.step->setEnabled(frozen_ && scene_.doc.EditMode == SimulateMode);
  status_.setMark(StatusMark::Frozen, frozen_);
}

}  // namespace velk
