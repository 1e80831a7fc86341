/*
 * Checks a document, or a whole scene, and returns the first fault found as text, or an empty
 * string if there is none. validateScene runs the document checks first, then looks at the
 * selection flags.
 */
#include "core/validate.h"

namespace velk {

std::string validateDocument(const Document& doc) {
  if (doc.Vertices[0].InUse == kTrue) return "vertex slot 0 is live";
  if (doc.Links[0].InUse == kTrue) return "link slot 0 is live";
  if (doc.Blocks.size() > MaxBlocks) return "more than " + std::to_string(MaxBlocks) + " blocks";
  for (int b = 0; b < doc.Blocks.size(); ++b)
    if (!IsValidBlock(doc.Blocks[b]))
      return "block " + std::to_string(b) + ": a field not finite or a size not above 0";
  for (int i = 1; i <= MaxLinks; ++i) {
    const Link& l = doc.Links[i];
    if (l.InUse != kTrue) continue;
    const std::string at = "link " + std::to_string(i) + ": ";
    // Must precede the live-end test below, which uses both ids as indexes into Vertices.
    if (!validIndex(l.id1) || !validIndex(l.id2)) return at + "end outside 1..200";
    if (l.id1 == l.id2) return at + "links a vertex to itself";
    if (doc.Vertices[l.id1].InUse != kTrue || doc.Vertices[l.id2].InUse != kTrue)
      return at + "end is a free vertex slot";
  }
  for (int i = 1; i <= MaxVertices; ++i) {
    const Vertex& v = doc.Vertices[i];
    // Free slots are checked too: an InUse of 1 is not kTrue, so the link checks above would take
    // that vertex for free.
    for (Flag f : {v.InUse, v.Released, v.HasWheel})
      if (f != kTrue && f != kFalse) return "vertex " + std::to_string(i) + ": flag not -1 or 0";
  }
  return {};
}

std::string validateScene(const Scene& scene) {
  if (std::string fault = validateDocument(scene.doc); !fault.empty()) return fault;
  const Interaction& interaction = scene.interaction;
  // Starts at 0, unlike the vertex loop, since slot 0 has a selection flag that must stay kFalse.
  for (int i = 0; i <= MaxVertices; ++i)
    if (interaction.Selected[i] != kTrue && interaction.Selected[i] != kFalse)
      return "vertex " + std::to_string(i) + ": selection flag not -1 or 0";
  if (interaction.Selected[0] == kTrue) return "vertex slot 0 is selected";
  return {};
}

}  // namespace velk
