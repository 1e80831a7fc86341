// The scene text that a paste reads, from Velk or written anywhere else, made into the
// records the scene loader applies to a part of its own.
#pragma once

#include <string>
#include <string_view>

namespace velk {

// The vertex, link and block records of a scene text, each closed by ";", on one line:
// - records on several lines are joined, each line trimmed of its blanks (spaces, tabs,
//   carriage returns) at both ends, and blanks between records are dropped;
// - a last record without its ";" counts as closed by the end of the text;
// - settings, mode and unknown records are left out (a paste keeps the scene's);
// - a link record is left out unless both its ends name the D index of a vertex record
//   before it, so that the loader never joins a pasted link to any other vertex.
// Fields are read as the loader reads them: the kind letter in either case, field keys in
// capitals, the last of a key counting, indices as whole numbers (absent ends count as 0).
std::string PasteRecords(std::string_view text);

}  // namespace velk
