/*
 * Reads whole files through POSIX calls, hands writes to SaveTextFile, and can test a target
 * beforehand without creating or changing anything. The functions share no state: each reports
 * failure through its return value and, where the caller passed a non-null error, a message. The
 * early test is only a forecast, as the folder may change before the save.
 */
#include "evolve/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "files/file_io.h"
#include "files/scene_writer.h"

namespace velk {
namespace {

namespace fs = std::filesystem;

// Returns false in every case, so that a check can end with "return fail(...)".
bool fail(std::string* error, const std::string& path, int err) {
  if (error) *error = "Cannot write " + path + ": " + std::strerror(err);
  return false;
}

// The file a save replaces: symbolic links are followed to the file they name.
fs::path target(const std::string& path) { return LinkTarget(path); }

// A bare name such as "a.txt" has an empty parent path, which stat would refuse, so "." stands in
// for it.
fs::path folderOf(const fs::path& t) { return t.has_parent_path() ? t.parent_path() : "."; }

}  // namespace

ReadResult ReadFileBytes(const std::string& path, std::string* bytes, std::string* error) {
  bytes->clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  int err = fd < 0 ? errno : 0;
  if (fd >= 0) {
    char buf[1 << 16];
    for (;;) {
      const ssize_t n = ::read(fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) err = errno;  // a folder opens but does not read: EISDIR
      if (n <= 0) break;
      bytes->append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
  }
  if (err == 0) return ReadResult::Read;
  // Drops what was read before the failure, so that the caller never takes part of a file for the
  // whole.
  bytes->clear();
  if (err == ENOENT || err == ENOTDIR) return ReadResult::Missing;  // no such file
  if (error) *error = "cannot read " + path + ": " + std::strerror(err);
  return ReadResult::Unreadable;
}

bool SaveText(const std::string& path, const std::string& text, std::string* error) {
  if (path == "-") {
    std::fwrite(text.data(), 1, text.size(), stdout);
    // A short fwrite shows up here: the stream's error flag stays set, and the flush brings out
    // errors of text still buffered.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
      if (error) *error = "Cannot write to standard output";
      return false;
    }
    return true;
  }
  // Links followed, pipes and devices written directly, files replaced atomically.
  return SaveTextFile(path, text, error);
}

bool CanCreateFile(const std::string& path, std::string* error) {
  if (path == "-") return true;
  if (path.empty()) return fail(error, path, ENOENT);
  const fs::path t = target(path);
  struct stat st {};
  const bool exists = ::stat(t.c_str(), &st) == 0;
  // A path ending in a slash, such as "out/", has no filename and is refused even when no such
  // folder exists.
  if (!t.has_filename() || (exists && S_ISDIR(st.st_mode))) return fail(error, path, EISDIR);
  if (exists && !S_ISREG(st.st_mode))  // a device or a pipe is written into directly
    return ::access(t.c_str(), W_OK) == 0 || fail(error, path, errno);
  const fs::path folder = folderOf(t);
  if (::stat(folder.c_str(), &st) != 0) return fail(error, path, errno);
  if (!S_ISDIR(st.st_mode)) return fail(error, path, ENOTDIR);
  // A new entry in a folder needs both write and search permission on it.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return fail(error, path, errno);
  return true;
}

}  // namespace velk
