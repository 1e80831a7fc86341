// Whole files: reading one into memory, and writes that never leave a partial file (the
// text goes to a temporary file beside the target, is flushed to disk and renamed over
// it). "-" is standard output; a device or a pipe such as /dev/null is written directly.
#pragma once

#include <string>

namespace velk {

enum class ReadResult { Read, Missing, Unreadable };

// Reads the whole file at path into *bytes. Missing when there is no such file; Unreadable,
// with *error set ("cannot read PATH: Is a directory"), when it cannot be read.
ReadResult ReadFileBytes(const std::string& path, std::string* bytes, std::string* error);

// Writes text to path (or to standard output for "-"). On failure returns false, sets
// *error to a message such as "Cannot write /path: Permission denied", and leaves the
// previous file, if any, as it was.
bool SaveText(const std::string& path, const std::string& text, std::string* error);

// False, with *error set, when a file could certainly not be created at path: its folder
// is missing or not writable, or path names a folder. Checked before a long run, so that
// it fails at once rather than after the work.
bool CanCreateFile(const std::string& path, std::string* error);

}  // namespace velk
