// The per-frame upkeep of the control area: which property panel shows, its captions and
// fields, the object menus, and the start of the muscle-cycle strip's picture.
#pragma once

#include "core/controls.h"
#include "core/model.h"

namespace velk {

// Runs at the start of every frame's work in both modes. Clears the strip and stamps the
// picked link's marker; shows LBOX for a picked live link, else VBOX for the current
// vertex, else neither; resets CurrentLink when no link is picked. The three vertex
// fields are written every frame, and their change handlers write the values back.
void Cycle_Misc(Scene& scene, Controls& c);

}  // namespace velk
