#include "evolve/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace velk {
namespace {

namespace fs = std::filesystem;

bool fail(std::string* error, const std::string& path, int err) {
  if (error) *error = "Cannot write " + path + ": " + std::strerror(err);
  return false;
}

bool writeAll(int fd, const std::string& text) {
  const char* p = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// The file a save replaces: a symbolic link is followed to the file it names.
fs::path target(const std::string& path) {
  fs::path t(path);
  std::error_code ec;
  if (fs::is_symlink(fs::symlink_status(t, ec))) {
    const fs::path resolved = fs::weakly_canonical(t, ec);
    if (!ec) return resolved;
  }
  return t;
}

fs::path folderOf(const fs::path& t) { return t.has_parent_path() ? t.parent_path() : "."; }

}  // namespace

bool SaveText(const std::string& path, const std::string& text, std::string* error) {
  if (path == "-") {
    std::fwrite(text.data(), 1, text.size(), stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
      if (error) *error = "Cannot write to standard output";
      return false;
    }
    return true;
  }
  if (path.empty()) return fail(error, path, ENOENT);
  const fs::path t = target(path);
  if (!t.has_filename()) return fail(error, path, EISDIR);
  struct stat old {};
  const bool exists = ::stat(t.c_str(), &old) == 0;
  if (exists && S_ISDIR(old.st_mode)) return fail(error, path, EISDIR);

  static std::atomic<unsigned> counter{0};
  // A temporary name no other save uses at once. Appended piece by piece: GCC 12 gives a
  // false -Wrestrict for "literal" + string.
  std::string name(1, '.');
  name += t.filename().string();
  name += ".tmp-";
  name += std::to_string(::getpid());
  name += '-';
  name += std::to_string(counter++);
  const fs::path temp = folderOf(t) / name;
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return fail(error, path, errno);
  if (exists) (void)::fchmod(fd, old.st_mode & 07777);  // a replaced file keeps its mode
  int err = 0;
  if (!writeAll(fd, text) || ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err == 0 && ::rename(temp.c_str(), t.c_str()) != 0) err = errno;
  if (err != 0) {
    ::unlink(temp.c_str());
    return fail(error, path, err);
  }
  return true;
}

bool CanCreateFile(const std::string& path, std::string* error) {
  if (path == "-") return true;
  if (path.empty()) return fail(error, path, ENOENT);
  const fs::path t = target(path);
  struct stat st {};
  if (!t.has_filename() || (::stat(t.c_str(), &st) == 0 && S_ISDIR(st.st_mode)))
    return fail(error, path, EISDIR);
  const fs::path folder = folderOf(t);
  if (::stat(folder.c_str(), &st) != 0) return fail(error, path, errno);
  if (!S_ISDIR(st.st_mode)) return fail(error, path, ENOTDIR);
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return fail(error, path, errno);
  return true;
}

}  // namespace velk
