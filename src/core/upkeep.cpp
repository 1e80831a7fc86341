#include "core/upkeep.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "core/numtext.h"

namespace velk {
namespace {

// Integer part of a position as decimal text. floor rounds towards minus infinity. Every
// whole float is written with all its digits, also beyond the 64-bit range (1E+30 has 31),
// so the text reads back as the same float and the write-back never moves the vertex. A
// NaN, which has no integer part, is written as 0; an infinity as "inf", which the change
// handler does not take.
std::string integerPartText(float v) {
  if (std::isnan(v)) return "0";
  const double whole = std::floor(static_cast<double>(v));
  if (std::fabs(whole) < 9.2e18) return FormatWhole(static_cast<long long>(whole));
  char text[400];
  const auto r = std::to_chars(text, text + sizeof text, whole, std::chars_format::fixed, 0);
  return std::string(text, r.ptr);
}

// Row of the marker's top-left corner, two rows above the apex: 17 - stren in double (a float
// difference could round 16.50000003 to 16.5 and then to the wrong even neighbour), rounded to the
// nearest whole number (halves to even) and clamped to the 16-bit range before the conversion.
int markerRow(float stren) {
  constexpr int kMarkerBaseline = StripBaseline - 2;  // the 5 x 5 marker's centre on the apex
  const double row = std::nearbyint(kMarkerBaseline - static_cast<double>(stren));
  if (std::isnan(row)) return kMarkerBaseline;
  return static_cast<int>(std::clamp(row, -32768.0, 32767.0));
}

void showPickedLink(const Interaction& interaction, Controls& c, const Link& l) {
  c.setLinkBoxVisible(true);
  c.setVertexBoxVisible(false);
  const std::string caption = "Link " + std::to_string(interaction.CurrentLink);
  if (c.linkBoxCaption() != caption) c.setLinkBoxCaption(caption);
  // The label is compared as a number; a label that does not read as one is rewritten.
  // Seven digits do not always give back the same float, so a number that differs but
  // would be written as the text already shown is left alone rather than repainted
  // every frame.
  const std::optional<float> shown = ParseSingle(c.lengthLabel());
  if (!shown || *shown != l.Leng) {
    const std::string text = FormatSingle(l.Leng);
    if (c.lengthLabel() != text) c.setLengthLabel(text);
  }
  c.stampStripMarker(l.timing, markerRow(l.stren));
}

void showCurrentVertex(const Scene& scene, Controls& c) {
  const Document& doc = scene.doc;
  const Interaction& interaction = scene.interaction;
  const std::string caption = "Vertex " + std::to_string(interaction.CurrentVertex);
  if (c.vertexBoxCaption() != caption) c.setVertexBoxCaption(caption);
  c.setVertexBoxVisible(true);
  c.setLinkBoxVisible(false);
  c.setPositionFieldsEnabled(doc.EditMode == ConstructMode);
  // Written every frame: a write that changes a field runs its change handler at once,
  // which stores the whole number back into the vertex before the next field is written.
  // The vertex is read afresh for each field for that reason. A box the user is typing
  // into is left alone, or the write-back would fight the keystrokes.
  auto write = [&c](Field f, const std::string& text) {
    if (!c.fieldEditing(f)) c.setFieldText(f, text);
  };
  write(Field::X, integerPartText(doc.Vertices[interaction.CurrentVertex].X));
  write(Field::Y, integerPartText(doc.Vertices[interaction.CurrentVertex].Y));
  write(Field::Radius, FormatWhole(doc.Vertices[interaction.CurrentVertex].Radius));
}

}  // namespace

void Cycle_Misc(Scene& scene, Controls& c) {
  const Document& doc = scene.doc;
  Interaction& interaction = scene.interaction;
  // The strip's back buffer starts empty each frame; the renderer draws on it later.
  c.clearStrip();
  // Only a picked link stays current.
  if (interaction.DragState != LinkPicked) interaction.CurrentLink = 0;
  // A picked live link shows the link panel, a live current vertex the vertex panel.
  // Nothing live current (none, or freed by Delete, New or a load): both panels hide,
  // uncovering "No Selection".
  const bool link = interaction.DragState == LinkPicked && liveLink(doc, interaction.CurrentLink);
  const bool vertex =
      interaction.DragState != LinkPicked && liveVertex(doc, interaction.CurrentVertex);
  if (link) {
    showPickedLink(interaction, c, doc.Links[interaction.CurrentLink]);
  } else if (vertex) {
    showCurrentVertex(scene, c);
  } else {
    c.setVertexBoxVisible(false);
    c.setLinkBoxVisible(false);
  }
  // The object menus follow the live current objects in every case.
  c.setMenuVisible(Menu::Link, liveLink(doc, interaction.CurrentLink));
  c.setMenuVisible(Menu::Vertex, liveVertex(doc, interaction.CurrentVertex));
}

}  // namespace velk
