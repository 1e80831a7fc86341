#include "ui/frozen_run.h"

#include <QAction>

#include "core/modes.h"
#include "core/physics.h"
#include "ui/status_line.h"

namespace velk {

void WindowPhysicsStep(Scene& scene, Controls& controls) {
  if (Cycle_Physics(scene.doc, WindowInputs(scene.interaction, scene.view,
                                            controls.ceilingEnabled(), controls.autoReverse())))
    controls.setSpeedLabel(SpeedLabelText(scene.doc.settings.MuscleSpeed));
}

FrozenRun::FrozenRun(Scene& scene, Gestures& gestures, Controls& controls, StatusLine& status,
                     Entries entries)
    : scene_(scene), gestures_(gestures), controls_(controls), status_(status), entries_(entries) {}

void FrozenRun::setFrozen(bool frozen) {
  frozen_ = frozen;
  if (entries_.freeze->isChecked() != frozen) entries_.freeze->setChecked(frozen);
  refresh();
}

void FrozenRun::step() {
  if (!frozen_ || scene_.doc.EditMode != SimulateMode) return;
  // Within a run, which it belongs to.
  gestures_.run("Step", [this] { WindowPhysicsStep(scene_, controls_); });
  refresh();
}

void FrozenRun::physicsFrame() {
  if (!frozen_) WindowPhysicsStep(scene_, controls_);
}

void FrozenRun::refresh() {
  entries_.step->setEnabled(frozen_ && scene_.doc.EditMode == SimulateMode);
  status_.setMark(StatusMark::Frozen, frozen_);
}

}  // namespace velk
