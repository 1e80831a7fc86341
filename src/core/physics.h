// The physics step: advances the muscle cycle, applies every link as a spring on
// predicted positions, then moves every vertex and keeps it inside the view's box.
#pragma once

#include "core/model.h"

namespace velk {

// The two window settings that take part in a step.
struct PhysicsInputs {
  bool ceiling = true;      // "Ceiling Enabled" check box
  bool autoReverse = true;  // "Auto Reverse" menu check mark
};

// Runs one step. Returns true when Auto Reverse rewrote MuscleSpeed, so that the
// caller rewrites the speed label.
bool Cycle_Physics(Scene& s, const PhysicsInputs& in);

}  // namespace velk
