// The commands on the picked objects (delete, wheels, muscles, link lengths) and the
// change handlers of the vertex panel's three fields txtX, txtY and INDrad.
#pragma once

#include <string>

#include "core/controls.h"
#include "core/model.h"

namespace velk {

// Frees the selected vertices with their links (only while a vertex is current) and the
// current link; moves the focus to focusdummy. Current indices and Selected flags stay.
void DeleteCommand(Document& doc, const Interaction& interaction, Controls& c);
// A wheel of DefaultWheelRadius at angle 0 on every selected vertex. The button also
// moves the focus, which the window does; the menu entry does not.
void AddWheelCommand(Document& doc, const Interaction& interaction);
void DeleteWheelCommand(Document& doc, const Interaction& interaction);
// The current link becomes a plain spring (stren 0).
void DeleteMuscleCommand(Document& doc, const Interaction& interaction);
// The current link's rest length becomes its present length.
void ResetLinkLengthCommand(Document& doc, const Interaction& interaction);
// Status " Links Reset.", focus to focusdummy, and every link slot, live or free, gets
// its present length as rest length.
void ResetLinksCommand(Document& doc, Controls& c);

inline constexpr const char* kLinksResetStatus = " Links Reset.";

// Change handler of the three fields: stores the text into the current vertex. An empty
// text, a text that is not a number as a whole, and no current vertex change nothing.
void FieldChanged(Document& doc, const Interaction& interaction, Field f, const std::string& text);

}  // namespace velk
