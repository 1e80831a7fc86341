#include "editor/commands.h"

#include <cstdint>
#include <optional>

#include "core/construct.h"
#include "core/numtext.h"

namespace velk {
namespace {

// Slot 0 may be read (it is part of the table and never live); nothing beyond.
bool inTableOrSlotZero(int i) { return i >= 0 && i <= MaxVertices; }

void relax(const Document& s, Link& l) {
  // A free slot may hold anything as ends; an end outside the table has no position.
  if (inTableOrSlotZero(l.id1) && inTableOrSlotZero(l.id2)) l.Leng = PresentLength(s, l.id1, l.id2);
}

}  // namespace

void DeleteCommand(Scene& s, Controls& c) {
  c.focusDummy();
  if (s.CurrentVertex > 0) {
    for (int i = 1; i <= MaxVertices; ++i)
      if (s.Selected[i] == kTrue) DeleteVertex(s, i);
  }
  if (s.CurrentLink > 0 && validIndex(s.CurrentLink)) s.Links[s.CurrentLink].InUse = kFalse;
}

void AddWheelCommand(Scene& s) {
  for (int i = 1; i <= MaxVertices; ++i)
    if (s.Selected[i] == kTrue) AddWheel(s, i, DefaultWheelRadius);
}

void DeleteWheelCommand(Scene& s) {
  for (int i = 1; i <= MaxVertices; ++i) {
    Vertex& v = s.Vertices[i];
    if (s.Selected[i] != kTrue) continue;
    v.HasWheel = kFalse;
    v.Radius = 0;
  }
}

void DeleteMuscleCommand(Document& s, const Interaction& ui) {
  if (validIndex(ui.CurrentLink)) s.Links[ui.CurrentLink].stren = 0;
}

void ResetLinkLengthCommand(Document& s, const Interaction& ui) {
  if (validIndex(ui.CurrentLink)) relax(s, s.Links[ui.CurrentLink]);
}

void ResetLinksCommand(Document& s, Controls& c) {
  c.setStatus(kLinksResetStatus);
  c.focusDummy();
  for (int k = 1; k <= MaxLinks; ++k) relax(s, s.Links[k]);
}

void FieldChanged(Document& s, const Interaction& ui, Field f, const std::string& text) {
  if (text.empty() || !validIndex(ui.CurrentVertex)) return;
  Vertex& v = s.Vertices[ui.CurrentVertex];
  // A text that does not read as a number (a lone "-" while a negative value is typed,
  // a letter) is not taken over; the next frame writes the vertex's value back.
  switch (f) {
    case Field::X:
    case Field::Y: {
      // Read straight into 32 bits, rounding the decimal text once.
      const std::optional<float> value = ParseSingle(text);
      if (!value) return;
      (f == Field::X ? v.X : v.Y) = *value;
      return;
    }
    case Field::Radius: {
      // Nearest whole number, halves to even; clamped to the 16-bit range of Radius.
      const std::optional<long long> value = ParseWhole(text, INT16_MIN, INT16_MAX);
      if (!value) return;
      v.Radius = static_cast<std::int16_t>(*value);
      return;
    }
  }
}

}  // namespace velk
