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
  bytes->clear();
  if (err == ENOENT || err == ENOTDIR) return ReadResult::Missing;  // no such file
  if (error) *error = "cannot read " + path + ": " + std::strerror(err);
  return ReadResult::Unreadable;
}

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
  if (exists && !S_ISREG(old.st_mode)) {
    // A device or a pipe (/dev/null, /dev/stdout) cannot be replaced by a rename, and must
    // not be: the text is written into it directly.
    const int fd = ::open(t.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return fail(error, path, errno);
    int err = writeAll(fd, text) ? 0 : errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    return err == 0 || fail(error, path, err);
  }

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
  const bool exists = ::stat(t.c_str(), &st) == 0;
  if (!t.has_filename() || (exists && S_ISDIR(st.st_mode))) return fail(error, path, EISDIR);
  if (exists && !S_ISREG(st.st_mode))  // a device or a pipe is written into directly
    return ::access(t.c_str(), W_OK) == 0 || fail(error, path, errno);
  const fs::path folder = folderOf(t);
  if (::stat(folder.c_str(), &st) != 0) return fail(error, path, errno);
  if (!S_ISDIR(st.st_mode)) return fail(error, path, ENOTDIR);
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return fail(error, path, errno);
  return true;
}

}  // namespace velk
