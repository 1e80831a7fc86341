#include "editor/object_status.h"

#include <cmath>

#include "core/numtext.h"
#include "core/unread_note.h"

namespace velk {

std::string SelectionCountText(int vertices) {
  return std::to_string(vertices) + (vertices == 1 ? " vertex selected" : " vertices selected");
}

std::string PickedLinkText(int index, const Link& link) {
  // The writer's number texts; a strength that is not finite is written, and shown, as 0.
  const float strength = std::isfinite(link.stren) ? link.stren : 0.0f;
  return "Link " + std::to_string(index) + ": timing " + FormatWhole(link.timing) +
         ", half-width " + FormatWhole(link.pspan) + ", strength " + FormatSingle(strength);
}

std::string SelectedBlockText(int index, const Block& block) {
  return "Block " + std::to_string(index + 1) + ": X " + FormatSingle(block.X) + ", Y " +
         FormatSingle(block.Y) + ", W " + FormatSingle(block.W) + ", H " + FormatSingle(block.H);
}

std::optional<std::string> FieldUnreadNote(Field f, std::string_view text, const Vertex& v) {
  if (text.empty()) return std::nullopt;
  // The readings of the fields' change handler: X and Y as 32-bit numbers, the radius as
  // a whole number.
  const bool position = f != Field::Radius;
  const std::optional<UnreadReason> why =
      WhyUnread(text, position ? NumberKind::Single : NumberKind::Whole);
  if (!why) return std::nullopt;
  const char* name = f == Field::X ? "X" : f == Field::Y ? "Y" : "Radius";
  const std::string stays = f == Field::X   ? FormatSingle(v.X)
                            : f == Field::Y ? FormatSingle(v.Y)
                                            : FormatWhole(v.Radius);
  return UnreadNote(name, text, *why, stays);
}

}  // namespace velk
