/*
 * Helpers for writing files through POSIX descriptors and for naming what is written.
 * CreateProblem uses the others to try out a folder: it makes a probe under a TemporaryName,
 * writes one byte with WriteAll, flushes and removes it.
 */
#include "files/file_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <random>
#include <system_error>

namespace velk {

bool WriteAll(int fd, const char* p, std::size_t left) {
  while (left > 0) {
    // write may take fewer bytes than asked: if 4 of 10 go out, p moves on 4 and 6 are left for
    // the next round.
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

std::string TemporaryName(const std::filesystem::path& target) {
  // The counter tells apart calls within one process, also from several threads; the process id
  // and the salt tell processes apart.
  static std::atomic<unsigned> counter{0};
  static const unsigned salt = std::random_device{}();
  // Appended piece by piece: GCC 12 gives a false -Wrestrict for "literal" + string.
  std::string name(1, '.');
  name += target.filename().string();
  name += ".tmp-";
  name += std::to_string(::getpid());
  name += '-';
  name += std::to_string(salt);
  name += '-';
  name += std::to_string(counter++);
  return name;
}

std::filesystem::path LinkTarget(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  fs::path p = path;
  std::error_code ec;
  for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(p, ec)); ++hops) {
    const fs::path next = fs::read_symlink(p, ec);
    if (ec) break;
    // A relative link counts from its own folder: /a/l naming ../b/f gives /a/../b/f, normalised
    // at the end to /b/f.
    p = next.is_absolute() ? next : p.parent_path() / next;
  }
  return p.lexically_normal();
}

std::string CreateProblem(const std::filesystem::path& path) {
  const std::filesystem::path probe =
      (path.has_parent_path() ? path.parent_path() : ".") / TemporaryName(path);
  // O_EXCL makes open fail on an existing name, so the probe never overwrites a file.
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return std::strerror(errno);
  // Keeps errno from the failed step, since close and unlink may change it.
  int err = 0;
  // A byte written and flushed: a full disk may still let the file be made.
  if (!WriteAll(fd, "x", 1) || ::fsync(fd) != 0) err = errno;
  ::close(fd);
  ::unlink(probe.c_str());
  return err != 0 ? std::strerror(err) : std::string();
}

}  // namespace velk
