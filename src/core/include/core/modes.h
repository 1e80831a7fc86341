// The two mode switches, run by the mode buttons and menu entries, by the window after
// a load (for the last record's switch) and by the clearing of the scene.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/controls.h"
#include "core/model.h"
#include "core/status_texts.h"

namespace velk {

// "Spd: " followed by MuscleSpeed as a 32-bit number text.
std::string SpeedLabelText(float muscleSpeed);

// What a switch shows, without setting EditMode: pictures, buttons, status line, focus,
// the speed label in Simulate mode, and CurrentPhase 1 in Construct mode. Nothing for a
// mode other than 0 or 1.
void ShowModeControls(Scene& scene, Controls& c, std::uint8_t mode);

void EnterConstructMode(Scene& scene, Controls& c);
void EnterSimulateMode(Scene& scene, Controls& c);

}  // namespace velk
