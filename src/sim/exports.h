// The pictures and the trace of a velk-sim run: the steps run from the loaded document,
// a GIF frame and trace rows at the chosen steps, a PNG after the last step.
#pragma once

#include "core/model.h"
#include "core/physics.h"
#include "sim_options.h"

namespace velk {

// Runs o.steps steps of d with the inputs, writing o.png, o.gif, o.trace and o.out (when
// given); an output appears only when all of them could be written. Returns the exit
// status: 0 done, 1 an output could not be written (the message is on stderr).
int RunWithExports(Document& doc, const SimOptions& o, const PhysicsInputs& inputs);

}  // namespace velk
