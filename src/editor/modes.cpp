/*
 * Sets the controls to match a mode, then stores that mode in EditMode; RunModeSwitch reapplies
 * whichever mode EditMode already holds.
 */
#include "editor/modes.h"

#include "core/numtext.h"

namespace velk {

std::string SpeedLabelText(float muscleSpeed) { return "Spd: " + FormatSingle(muscleSpeed); }

void EnterConstructMode(Scene& s, Controls& c) {
  // A vertex made by a click takes its phase from here, so it restarts at 1; EnterSimulateMode
  // leaves it alone.
  s.CurrentPhase = 1;
  c.setModePictures(ModePictures::Construct);
  c.setObjectButtonsEnabled(true);
  c.setStatus(kConstructStatus);
  c.focusDummy();
  s.EditMode = ConstructMode;
}

void EnterSimulateMode(Scene& s, Controls& c) {
  c.setModePictures(ModePictures::Simulate);
  c.setObjectButtonsEnabled(false);
  c.setStatus(kSimulateStatus);
  c.setSpeedLabel(SpeedLabelText(s.settings.MuscleSpeed));
  c.focusDummy();
  s.EditMode = SimulateMode;
}

void RunModeSwitch(Scene& s, Controls& c) {
  if (s.EditMode == ConstructMode)
    EnterConstructMode(s, c);
  else if (s.EditMode == SimulateMode)
    EnterSimulateMode(s, c);
}

}  // namespace velk
