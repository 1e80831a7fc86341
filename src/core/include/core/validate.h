// Invariant check of the scene tables, called by tests after every operation and load.
#pragma once

#include <string>

#include "core/model.h"

namespace velk {

// Returns an empty string when the tables are sound, else a description of the first fault:
// a live link to a free vertex, a self-link, or a live link end outside 1..200.
std::string validateDocument(const Document& doc);
// The document's tables, and the selection flags of the interaction state.
std::string validateScene(const Scene& scene);

}  // namespace velk
