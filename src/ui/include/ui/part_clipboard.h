// The text side of copy and paste: the selected part of the scene as the text of a scene
// file, and a part read back from such a text, written by Velk or by hand.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/model.h"

namespace velk {

// The selected vertices and the links among them, or the selected block, with the scene's
// settings and mode, in the writer's own format.
std::string SelectionText(const Scene& scene);

struct PartRead {
  Document part;          // the vertices, links and blocks of the text, in slots of their own
  int vertices = 0;       // vertex records read
  int links = 0;          // link records kept with them (both ends among the vertices)
  int linksLost = 0;      // links left out for want of room in a table of 200
  int blocks = 0;         // valid block records, also beyond the 1000 a scene holds
  bool overflow = false;  // the text holds more than a table can: it cannot be pasted
};

// Reads the vertex, link and block records of a scene text into a part (see PasteRecords).
PartRead PartFromText(std::string_view text);

// How much of a changed clipboard's text is looked at to enable Paste: the text of a full
// scene is far smaller, while another program may have copied megabytes.
inline constexpr std::size_t kClipboardLook = std::size_t{64} << 10;  // 64 KiB
// Whether the text may hold a part: a vertex or a valid block record within its first
// kClipboardLook bytes.
bool MayHoldPart(std::string_view text);

}  // namespace velk
