#include "core/upkeep.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/numtext.h"

namespace velk {
namespace {

// Integer part of a position as decimal text. floor rounds towards minus infinity; the
// result is clamped to +-9.2e18, inside the 64-bit range, before it is converted (every
// float of smaller magnitude is a whole number that converts exactly, so the text reads
// back as the same float). A NaN, which has no integer part, is written as 0.
std::string integerPartText(float v) {
  if (std::isnan(v)) return "0";
  const double whole = std::clamp(std::floor(static_cast<double>(v)), -9.2e18, 9.2e18);
  return FormatWhole(static_cast<long long>(whole));
}

// Row of the marker's top-left corner, two rows above the apex: 17 - stren in double (a float difference could
// round 16.50000003 to 16.5 and then to the wrong even neighbour), rounded to the nearest
// whole number (halves to even) and clamped to the 16-bit range before the conversion.
int markerRow(float stren) {
  constexpr int kMarkerBaseline = StripBaseline - 2;  // the 5 x 5 marker's centre on the apex
  const double row = std::nearbyint(kMarkerBaseline - static_cast<double>(stren));
  if (std::isnan(row)) return kMarkerBaseline;
  return static_cast<int>(std::clamp(row, -32768.0, 32767.0));
}

void showPickedLink(Scene& s, Controls& c, const Link& l) {
  c.setLinkBoxVisible(true);
  c.setVertexBoxVisible(false);
  const std::string caption = "Link " + std::to_string(s.CurrentLink);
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

void showCurrentVertex(Scene& s, Controls& c) {
  // An index outside the table names no vertex: it is treated as none.
  if (!validIndex(s.CurrentVertex)) {
    c.setVertexBoxVisible(false);
    c.setLinkBoxVisible(false);
    return;
  }
  const std::string caption = "Vertex " + std::to_string(s.CurrentVertex);
  if (c.vertexBoxCaption() != caption) c.setVertexBoxCaption(caption);
  c.setVertexBoxVisible(true);
  c.setLinkBoxVisible(false);
  c.setPositionFieldsEnabled(s.EditMode == ConstructMode);
  // Written every frame: a write that changes a field runs its change handler at once,
  // which stores the whole number back into the vertex before the next field is written.
  // The vertex is read afresh for each field for that reason.
  c.setFieldText(Field::X, integerPartText(s.Vertices[s.CurrentVertex].X));
  c.setFieldText(Field::Y, integerPartText(s.Vertices[s.CurrentVertex].Y));
  c.setFieldText(Field::Radius, FormatWhole(s.Vertices[s.CurrentVertex].Radius));
}

}  // namespace

void Cycle_Misc(Scene& s, Controls& c) {
  // 1. The strip's back buffer starts empty each frame; the renderer draws on it later.
  c.clearStrip();
  // 2. Only a picked link stays current.
  if (s.DragState != LinkPicked) s.CurrentLink = 0;
  // 3. A picked link shows the link panel, unless it is no longer live: then nothing
  //    changes until the next press.
  if (s.DragState == LinkPicked) {
    if (validIndex(s.CurrentLink) && s.Links[s.CurrentLink].InUse == kTrue)
      showPickedLink(s, c, s.Links[s.CurrentLink]);
  } else if (s.CurrentVertex == 0) {
    // 4. Nothing current: both panels hide, uncovering "No Selection".
    c.setVertexBoxVisible(false);
    c.setLinkBoxVisible(false);
  } else {
    showCurrentVertex(s, c);
  }
  // 5. The object menus follow the two current indices in every case.
  c.setMenuVisible(Menu::Link, s.CurrentLink > 0);
  c.setMenuVisible(Menu::Vertex, s.CurrentVertex > 0);
}

}  // namespace velk
