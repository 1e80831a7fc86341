// The scene writer: the one-line ".velk" text of a scene (settings, then every live
// vertex, then every live link) and its safe saving to a file.
#pragma once

#include <string>

#include "core/model.h"

namespace velk {

// The whole file's text: records G A F B W T C M (and S0 without side walls), a V record
// per live vertex and an L record per live link, in ascending slot order; no line break.
std::string SceneText(const Document& doc);
// The document as a load of its own SceneText into an empty document leaves it: the scene
// as written and read back (the numbers as a file holds them, the sliders' rounding, cycle
// position 0), as velk-evolve and velk-sim see a saved scene.
Document WrittenAndReadBack(const Document& doc);
// The values SceneText writes as 0 because they are not finite (an infinity or a NaN, which
// the format has no text for): in the live vertices and links and the settings.
int NonFiniteValues(const Document& doc);
// What to tell the user when n > 0: "2 values that were not finite numbers (infinite or
// NaN) were written as 0."
std::string NonFiniteNote(int n);

// Writes SceneText to outfile, replacing it or creating it. The text goes to a temporary
// file in the same folder first, which is flushed to disk and renamed over the target,
// so a failure leaves the previous file intact. Symbolic links are followed to the file
// they name (created when missing); a pipe, terminal or device is written directly; a
// file that cannot be opened for writing is refused. The temporaries that saves killed
// mid-way left in that folder are removed first. On failure returns false and sets
// *error to a message such as "Cannot write /path: Permission denied".
bool File_Save(const Document& doc, const std::string& outfile, std::string* error = nullptr);
// The same safe save of any text (a log, a scene text made elsewhere).
bool SaveTextFile(const std::string& outfile, const std::string& text,
                  std::string* error = nullptr);

// Removes the temporaries of saves into folder whose process has ended.
void RemoveStaleTemporaries(const std::string& folder);

}  // namespace velk
