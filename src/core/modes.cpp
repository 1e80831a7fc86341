/*
 * Switches between constructing and simulating: each Enter function first brings the controls in
 * line with the new mode, then records that mode in the document's EditMode.
 */
#include "core/modes.h"

#include "core/numtext.h"

namespace velk {

// FormatSingle keeps at most seven significant digits and drops trailing zeros, so 0.1f gives
// "Spd: 0.1".
std::string SpeedLabelText(float muscleSpeed) { return "Spd: " + FormatSingle(muscleSpeed); }

// Leaves EditMode to the callers; a mode equal to neither constant changes nothing.
void ShowModeControls(Scene& scene, Controls& c, std::uint8_t mode) {
  if (mode == ConstructMode) {
    scene.interaction.CurrentPhase = 1;
    c.setModePictures(ModePictures::Construct);
    c.setObjectButtonsEnabled(true);
    c.setStatus(kConstructStatus);
    c.focusDummy();
  } else if (mode == SimulateMode) {
    c.setModePictures(ModePictures::Simulate);
    c.setObjectButtonsEnabled(false);
    c.setStatus(kSimulateStatus);
    c.setSpeedLabel(SpeedLabelText(scene.doc.settings.MuscleSpeed));
    c.focusDummy();
  }
}

void EnterConstructMode(Scene& scene, Controls& c) {
  ShowModeControls(scene, c, ConstructMode);
  scene.doc.EditMode = ConstructMode;
}

void EnterSimulateMode(Scene& scene, Controls& c) {
  ShowModeControls(scene, c, SimulateMode);
  scene.doc.EditMode = SimulateMode;
}

}  // namespace velk
