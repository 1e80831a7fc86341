/*
 * Advances the scene by one physics step per call, taking inputs from source_ when it supplies
 * some and from the window's controls otherwise, then updates the speed label and the followed
 * view.
 */
#include "ui/window_physics.h"

#include "core/camera_moves.h"
#include "core/modes.h"

namespace velk {

WindowPhysics::WindowPhysics(Scene& scene, Controls& controls)
    : scene_(scene), controls_(controls) {}

PhysicsInputs WindowPhysics::windowInputs() const {
  return WindowInputs(scene_, controls_.ceilingEnabled(), controls_.autoReverse());
}

void WindowPhysics::step() {
  std::optional<PhysicsInputs> given;
  if (source_.inputs) given = source_.inputs();
  const PhysicsInputs in = given ? *given : windowInputs();
  if (Cycle_Physics(scene_.doc, in))
    controls_.setSpeedLabel(SpeedLabelText(scene_.doc.settings.MuscleSpeed));
  if (follow_) FollowBot(scene_.view, scene_.doc, in.walls);
  // A step run on the window's own inputs is not reported to the source.
  if (given && source_.stepped) source_.stepped();
}

}  // namespace velk
