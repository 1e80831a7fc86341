// The pieces every writer of Velk's files shares: writing all bytes to a descriptor, the
// temporary's name beside a target (the pattern that RemoveStaleTemporaries clears), and
// following symbolic links to the file they name.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace velk {

// Writes size bytes to fd, going on after partial writes and interruptions. False with
// errno set on a failed write.
bool WriteAll(int fd, const char* data, std::size_t size);
inline bool WriteAll(int fd, const std::string& text) {
  return WriteAll(fd, text.data(), text.size());
}

// ".NAME.tmp-PID-SALT-N": a name for a temporary beside target that no other save uses.
std::string TemporaryName(const std::filesystem::path& target);

// The file a chain of symbolic links ends at, followed even when that file is missing;
// the path itself when it is no link. A loop (more than 40 links) stops where it is.
std::filesystem::path LinkTarget(const std::filesystem::path& path);

// Why no file can be made and written beside path, as the system says it ("Read-only
// file system", "No space left on device"), found by making, writing and removing a
// temporary there; "" when that works.
std::string CreateProblem(const std::filesystem::path& path);

}  // namespace velk
