// What the status line says about the objects the user has picked: how many vertices a
// multi-selection holds, the picked link's muscle as the file stores it, and a vertex
// field whose text the field does not take.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/controls.h"
#include "core/model.h"

namespace velk {

// "7 vertices selected".
std::string SelectionCountText(int vertices);

// "Link 3: timing 180, half-width 40, strength 20": timing, pspan and stren as the scene
// file writes them.
std::string PickedLinkText(int index, const Link& link);

// "Block 2: X 200, Y 40, W 50, H 30": the selected block, counted from 1 in file order,
// its fields as the scene file writes them.
std::string SelectedBlockText(int index, const Block& block);

// What a vertex field does not take while the user types it: 'X: "17h" is not a number;
// it stays 120.', with the vertex's value that stays. Nothing for a text the field takes
// and for an empty one, which the field leaves alone.
std::optional<std::string> FieldUnreadNote(Field f, std::string_view text, const Vertex& v);

}  // namespace velk
