// The window's steps after its document was put in place whole rather than read from a
// file (Undo, Redo, Restart Run, the Evolve dialog's Apply, the start of a watched trial).
#pragma once

#include "core/controls.h"
#include "core/model.h"

namespace velk {

// What no longer names a live object is let go; the mode's controls, the speed label and
// the sliders show the document, whose settings keep their bits whatever the sliders can
// hold; the link handles follow the links.
void ShowReplacedDocument(Scene& scene, Controls& c);

}  // namespace velk
