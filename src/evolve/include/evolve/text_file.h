// Whole-file writes that never leave a partial file: the text goes to a temporary file
// beside the target, is flushed to disk and renamed over it. "-" is standard output.
#pragma once

#include <string>

namespace velk {

// Writes text to path (or to standard output for "-"). On failure returns false, sets
// *error to a message such as "Cannot write /path: Permission denied", and leaves the
// previous file, if any, as it was.
bool SaveText(const std::string& path, const std::string& text, std::string* error);

// False, with *error set, when a file could certainly not be created at path: its folder
// is missing or not writable, or path names a folder. Checked before a long run, so that
// it fails at once rather than after the work.
bool CanCreateFile(const std::string& path, std::string* error);

}  // namespace velk
