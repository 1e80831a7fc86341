#include "core/modes.h"

#include "core/numtext.h"

namespace velk {

std::string SpeedLabelText(float muscleSpeed) { return "Spd: " + FormatSingle(muscleSpeed); }

void ShowModeControls(Scene& s, Controls& c, std::uint8_t mode) {
  if (mode == ConstructMode) {
    s.CurrentPhase = 1;
    c.setModePictures(ModePictures::Construct);
    c.setObjectButtonsEnabled(true);
    c.setStatus(kConstructStatus);
    c.focusDummy();
  } else if (mode == SimulateMode) {
    c.setModePictures(ModePictures::Simulate);
    c.setObjectButtonsEnabled(false);
    c.setStatus(kSimulateStatus);
    c.setSpeedLabel(SpeedLabelText(s.settings.MuscleSpeed));
    c.focusDummy();
  }
}

void EnterConstructMode(Scene& s, Controls& c) {
  ShowModeControls(s, c, ConstructMode);
  s.EditMode = ConstructMode;
}

void EnterSimulateMode(Scene& s, Controls& c) {
  ShowModeControls(s, c, SimulateMode);
  s.EditMode = SimulateMode;
}

}  // namespace velk
