// Event handlers of the muscle-cycle strip and its controls: shaping the picked link's
// muscle with the mouse, Pause, Reverse and the speed up-down control.
#pragma once

#include "core/controls.h"
#include "core/model.h"

namespace velk {

// Mouse down and mouse move on cycleview, with the buttons held and the position in strip
// drawing-area coordinates. Only while a live link is picked: the left button alone sets
// timing and stren, the right button alone sets pspan, anything else changes nothing.
void StripMouse(Document& doc, const Interaction& interaction, int buttons, float x, float y);

// Inverts Paused, highlights the button while paused, moves the focus to focusdummy.
void PauseCommand(Interaction& interaction, Controls& c);
// MuscleSpeed becomes -MuscleSpeed; INDspd is rewritten.
void ReverseCommand(Document& doc, Controls& c);
// MuscleSpeed plus or minus 1, without bounds; INDspd is rewritten.
void SpeedUpCommand(Document& doc, Controls& c);
void SpeedDownCommand(Document& doc, Controls& c);

}  // namespace velk
