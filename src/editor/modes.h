// The two mode switches, run by the mode buttons and menu entries, by the scene
// reader after every record and by the clearing of the scene.
#pragma once

#include <string>
#include <string_view>

#include "core/controls.h"
#include "core/model.h"
#include "core/status_texts.h"

namespace velk {

// "Spd: " followed by MuscleSpeed as a 32-bit number text.
std::string SpeedLabelText(float muscleSpeed);

void EnterConstructMode(Scene& s, Controls& c);
void EnterSimulateMode(Scene& s, Controls& c);

// Runs the switch that matches EditMode; neither for a value other than 0 or 1.
void RunModeSwitch(Scene& s, Controls& c);

}  // namespace velk
