// The two mode switches, run by the mode buttons and menu entries, by the scene
// reader after every record and by the clearing of the scene.
#pragma once

#include <string>
#include <string_view>

#include "core/controls.h"
#include "core/model.h"

namespace velk {

inline constexpr std::string_view kConstructStatus =
    " Construct Mode    Click to create vertexes and links.  Click and drag to move "
    "vertexes.  Right click to cancel a link.";
inline constexpr std::string_view kSimulateStatus =
    " Simulate Mode:    Click and drag to move vertexes.";

// "Spd: " followed by MuscleSpeed as a 32-bit number text.
std::string SpeedLabelText(float muscleSpeed);

void EnterConstructMode(Scene& s, Controls& c);
void EnterSimulateMode(Scene& s, Controls& c);

// Runs the switch that matches EditMode; neither for a value other than 0 or 1.
void RunModeSwitch(Scene& s, Controls& c);

}  // namespace velk
