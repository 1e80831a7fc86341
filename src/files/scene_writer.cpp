#include "files/scene_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <random>

#include "core/numtext.h"

namespace velk {
namespace {

// The largest magnitude whose 15-digit text still reads back as a finite double; the
// 15-digit text of anything above it ("1.79769313486232E+308") lies beyond the range.
constexpr double kLargestWritableDouble = 1.79769313486231e308;

// Every text written must read back. The physics never produces a non-finite value; if
// one got into the tables all the same, it is written as 0 rather than as a text that
// no reader accepts.
std::string singleText(float v) { return FormatSingle(std::isfinite(v) ? v : 0.0f); }

std::string doubleText(double v) {
  if (!std::isfinite(v)) v = 0;
  // Clamp so that the rounding to 15 digits cannot carry past the largest double.
  if (v > kLargestWritableDouble) v = kLargestWritableDouble;
  if (v < -kLargestWritableDouble) v = -kLargestWritableDouble;
  return FormatDouble(v);
}

void field(std::string& out, char key, const std::string& value) {
  out += key;
  out += value;
  out += '|';
}

void writeVertex(std::string& out, const Vertex& v, int index) {
  out += 'V';
  field(out, 'X', singleText(v.X));
  field(out, 'Y', singleText(v.Y));
  field(out, 'D', FormatWhole(index));
  field(out, 'H', doubleText(v.MomentX));
  field(out, 'U', doubleText(v.MomentY));
  field(out, 'C', doubleText(v.MomentC));
  field(out, 'R', FormatWhole(v.Radius));
  field(out, 'P', FormatWhole(v.phase));
  out += ';';
}

void writeLink(std::string& out, const Link& l) {
  out += 'L';
  field(out, 'A', FormatWhole(l.id1));
  field(out, 'B', FormatWhole(l.id2));
  field(out, 'L', singleText(l.Leng));
  field(out, 'T', singleText(l.Tens));
  field(out, 'S', FormatWhole(l.pspan));
  field(out, 'P', singleText(l.pushr));  // the first P: pushr
  field(out, 'N', singleText(l.stren));
  field(out, 'E', singleText(l.lastlen));
  field(out, 'M', FormatWhole(l.timing));
  field(out, 'P', FormatWhole(l.phase));  // the last P: phase
  out += ';';
}

void setting(std::string& out, char kind, const std::string& value) {
  out += kind;
  out += value;
  out += ';';
}

std::string cannotWrite(const std::string& path, int err) {
  return "Cannot write " + path + ": " + std::strerror(err);
}

bool fail(std::string* error, const std::string& path, int err) {
  if (error) *error = cannotWrite(path, err);
  return false;
}

// Writes all of text to fd, going on after partial writes and interruptions.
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

// A name for the temporary file beside the target that no other save uses at once.
std::string temporaryName(const std::filesystem::path& target) {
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

}  // namespace

std::string SceneText(const Document& s) {
  std::string out;
  out.reserve(64 + 72 * MaxVertices + 64 * MaxLinks);
  const Declares& d = s.settings;
  setting(out, 'G', singleText(d.Gravity));
  setting(out, 'A', singleText(d.Atmosphere));
  setting(out, 'F', singleText(d.WallFriction));
  setting(out, 'B', singleText(d.WallBounce));
  setting(out, 'W', singleText(d.Wind));
  setting(out, 'T', singleText(d.DefaultTension));
  setting(out, 'C', singleText(d.MuscleSpeed));
  setting(out, 'M', FormatWhole(s.EditMode));
  for (int i = 1; i <= MaxVertices; ++i)
    if (s.Vertices[i].InUse == kTrue) writeVertex(out, s.Vertices[i], i);
  for (int i = 1; i <= MaxLinks; ++i)
    if (s.Links[i].InUse == kTrue) writeLink(out, s.Links[i]);
  return out;
}

bool File_Save(const Document& s, const std::string& outfile, std::string* error) {
  namespace fs = std::filesystem;
  if (outfile.empty()) return fail(error, outfile, ENOENT);
  fs::path target(outfile);
  std::error_code ec;
  // Saving through a symbolic link replaces the file it names, not the link.
  if (fs::is_symlink(fs::symlink_status(target, ec))) {
    const fs::path resolved = fs::weakly_canonical(target, ec);
    if (!ec) target = resolved;
  }
  if (!target.has_filename()) return fail(error, outfile, EISDIR);
  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (exists && S_ISDIR(old.st_mode)) return fail(error, outfile, EISDIR);

  const fs::path temp = target.parent_path() / temporaryName(target);
  // 0666 less the umask, as for any new file; a replaced file keeps its permissions.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return fail(error, outfile, errno);
  if (exists) (void)::fchmod(fd, old.st_mode & 07777);

  const std::string text = SceneText(s);
  int err = 0;
  if (!writeAll(fd, text) || ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err == 0 && ::rename(temp.c_str(), target.c_str()) != 0) err = errno;
  if (err != 0) {
    ::unlink(temp.c_str());
    return fail(error, outfile, err);
  }
  // Make the rename itself durable; a folder that cannot be synced is no failure.
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const int dirfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirfd >= 0) {
    (void)::fsync(dirfd);
    ::close(dirfd);
  }
  return true;
}

}  // namespace velk
