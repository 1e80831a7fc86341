/*
 * Gathers an output's bytes in memory and passes them to a descriptor; a regular file gets its
 * name only by a rename at the end. The calls go open, write as often as needed, finish, place;
 * since finish closes and place renames, a caller can finish several outputs before placing one.
 * An empty temp_ marks standard output or a device, which has nothing to rename or remove. The
 * first write error stays in error_ and stops later writes.
 */
#include "output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

#include "files/file_io.h"
#include "files/scene_writer.h"

namespace velk {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kBufferSize = 1 << 16;

}  // namespace

OutputFile::~OutputFile() { discard(); }

bool OutputFile::failed(std::string* error, int err) {
  if (error) *error = "cannot write " + path_ + ": " + std::strerror(err);
  return false;
}

bool OutputFile::open(const std::string& path, std::string* error) {
  path_ = path;
  if (path == "-") {
    fd_ = STDOUT_FILENO;
    return true;
  }
  if (path.empty()) return failed(error, ENOENT);
  // A pipe, terminal or device (also through a link such as /dev/stdout) is written
  // directly: replacing it would send the data nowhere.
  struct stat old {};
  const bool exists = ::stat(path.c_str(), &old) == 0;
  if (exists && S_ISDIR(old.st_mode)) return failed(error, EISDIR);
  if (exists && !S_ISREG(old.st_mode)) {
    // Without O_NONBLOCK, opening a pipe that has no reader would hang. The flag is cleared again
    // below, so that a full pipe makes writes wait instead of failing with EAGAIN.
    fd_ = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd_ < 0) return failed(error, errno);
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags >= 0) (void)::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
    ownsFd_ = true;
    return true;
  }
  std::error_code ec;
  fs::path target = exists ? fs::weakly_canonical(fs::path(path), ec) : LinkTarget(path);
  if (ec) target = path;
  if (!target.has_filename()) return failed(error, EISDIR);
  // A file that cannot be opened for writing is refused, as a direct write would be.
  if (exists) {
    // The rename needs only the folder's permission, so without this probe a read-only file would
    // be replaced.
    const int probe = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (probe < 0) return failed(error, errno);
    ::close(probe);
  }
  // The temporary shares the target's folder because rename cannot cross file systems.
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  RemoveStaleTemporaries(folder.string());
  const fs::path temp = folder / TemporaryName(target);
  // 0666 less the umask, as for any new file; a replaced file keeps its permissions.
  fd_ = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd_ < 0) return failed(error, errno);
  if (exists) (void)::fchmod(fd_, old.st_mode & 07777);
  ownsFd_ = true;
  target_ = target.string();
  temp_ = temp.string();
  return true;
}

bool OutputFile::flushBuffer() {
  if (error_ == 0 && !buffer_.empty() && !WriteAll(fd_, buffer_.data(), buffer_.size()))
    error_ = errno;
  buffer_.clear();
  return error_ == 0;
}

bool OutputFile::write(const void* data, std::size_t size) {
  if (fd_ < 0 || error_ != 0) return false;
  buffer_.append(static_cast<const char*>(data), size);
  return buffer_.size() < kBufferSize || flushBuffer();
}

bool OutputFile::finish(std::string* error) {
  if (finished_) return true;
  if (fd_ < 0) return failed(error, error_ != 0 ? error_ : EBADF);
  flushBuffer();
  int err = error_;
  // Only a temporary is synced: fsync fails on pipes and terminals.
  if (err == 0 && !temp_.empty() && ::fsync(fd_) != 0) err = errno;
  if (ownsFd_ && ::close(fd_) != 0 && err == 0) err = errno;
  // Cleared before discard, which would otherwise close the descriptor a second time.
  fd_ = -1;
  if (err != 0) {
    discard();
    return failed(error, err);
  }
  finished_ = true;
  return true;
}

bool OutputFile::place(std::string* error) {
  if (!finished_) return failed(error, EBADF);
  if (temp_.empty()) return true;
  if (::rename(temp_.c_str(), target_.c_str()) != 0) {
    const int err = errno;
    discard();
    return failed(error, err);
  }
  // The temporary's name is gone now; clearing it leaves the destructor nothing to unlink.
  temp_.clear();
  return true;
}

void OutputFile::discard() {
  if (fd_ >= 0 && ownsFd_) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

}  // namespace velk
