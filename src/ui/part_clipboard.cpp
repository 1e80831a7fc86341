/*
 * Turns the selection into scene text and reads such text back as a part, with counts of what was
 * read and what did not fit.
 */
#include "ui/part_clipboard.h"

#include <algorithm>

#include "editor/edit_ops.h"
#include "editor/part_text.h"
#include "files/scene_reader.h"
#include "files/scene_writer.h"

namespace velk {

std::string SelectionText(const Scene& scene) { return SceneText(CopySelection(scene)); }

PartRead PartFromText(std::string_view text) {
  PartRead r;
  const LoadCounts n = LoadDocument(r.part, PasteRecords(text)).counts;
  constexpr long long kMany = 1'000'000'000;  // counts of a huge text stay within int
  r.vertices = static_cast<int>(std::min(n.vertexRecords, kMany));
  r.links = static_cast<int>(std::min(n.linkRecords, kMany));
  r.linksLost = static_cast<int>(std::min(n.linksDroppedFull, kMany));
  // Invalid blocks are left out: 5 records with 2 invalid count as 3.
  r.blocks = static_cast<int>(std::min(n.blockRecords - n.blocksInvalid, kMany));
  r.overflow = n.verticesDropped > 0 || n.linksDroppedFull > 0 || n.blocksDroppedFull > 0;
  return r;
}

bool MayHoldPart(std::string_view text) {
  const PartRead r = PartFromText(text.substr(0, std::min(text.size(), kClipboardLook)));
  // Links alone do not count, and neither does anything beyond the first kClipboardLook
  // characters.
  return r.vertices > 0 || r.blocks > 0;
}

}  // namespace velk
