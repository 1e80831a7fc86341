#include "editor/commands.h"

#include <cstdint>
#include <optional>

#include "core/construct.h"
#include "core/numtext.h"

namespace velk {
namespace {

// Slot 0 may be read (it is part of the table and never live); nothing beyond.
bool inTableOrSlotZero(int i) { return i >= 0 && i <= MaxVertices; }

void relax(const Document& doc, Link& l) {
  // A free slot may hold anything as ends; an end outside the table has no position.
  if (inTableOrSlotZero(l.id1) && inTableOrSlotZero(l.id2))
    l.Leng = PresentLength(doc, l.id1, l.id2);
}

}  // namespace

void DeleteCommand(Document& doc, const Interaction& interaction, Controls& c) {
  c.focusDummy();
  if (interaction.CurrentVertex > 0) {
    for (int i = 1; i <= MaxVertices; ++i)
      if (interaction.Selected[i] == kTrue) DeleteVertex(doc, i);
  }
  const int link = interaction.CurrentLink;
  if (link > 0 && validIndex(link)) doc.Links[link].InUse = kFalse;
}

void AddWheelCommand(Document& doc, const Interaction& interaction) {
  for (int i = 1; i <= MaxVertices; ++i)
    if (interaction.Selected[i] == kTrue) AddWheel(doc, i, DefaultWheelRadius);
}

void DeleteWheelCommand(Document& doc, const Interaction& interaction) {
  for (int i = 1; i <= MaxVertices; ++i) {
    Vertex& v = doc.Vertices[i];
    if (interaction.Selected[i] != kTrue) continue;
    v.HasWheel = kFalse;
    v.Radius = 0;
  }
}

void DeleteMuscleCommand(Document& doc, const Interaction& interaction) {
  if (validIndex(interaction.CurrentLink)) doc.Links[interaction.CurrentLink].stren = 0;
}

void ResetLinkLengthCommand(Document& doc, const Interaction& interaction) {
  if (validIndex(interaction.CurrentLink)) relax(doc, doc.Links[interaction.CurrentLink]);
}

void ResetLinksCommand(Document& doc, Controls& c) {
  c.setStatus(kLinksResetStatus);
  c.focusDummy();
  for (int k = 1; k <= MaxLinks; ++k) relax(doc, doc.Links[k]);
}

void FieldChanged(Document& doc, const Interaction& interaction, Field f, const std::string& text) {
  if (text.empty() || !validIndex(interaction.CurrentVertex)) return;
  Vertex& v = doc.Vertices[interaction.CurrentVertex];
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
