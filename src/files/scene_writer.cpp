#include "files/scene_writer.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <string_view>

#include "core/numtext.h"
#include "files/file_io.h"
#include "files/scene_reader.h"

namespace velk {
namespace {

// The largest magnitude whose 15-digit text still reads back as a finite double; the
// 15-digit text of anything above it ("1.79769313486232E+308") lies beyond the range.
constexpr double kLargestWritableDouble = 1.79769313486231e308;

// Every text written must read back, and the format has no text for an infinity or a
// NaN, which a scene with settings beyond the sliders' ranges can drive the physics to:
// such a value is written as 0 (NonFiniteValues counts them, so that the caller can say
// so).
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

void writeBlock(std::string& out, const Block& b) {
  out += 'K';
  field(out, 'X', singleText(b.X));
  field(out, 'Y', singleText(b.Y));
  field(out, 'W', singleText(b.W));
  field(out, 'H', singleText(b.H));
  out += ';';
}

void setting(std::string& out, char kind, const std::string& value) {
  out += kind;
  out += value;
  out += ';';
}

bool finite(double v) { return std::isfinite(v); }

}  // namespace

int NonFiniteValues(const Document& doc) {
  int n = 0;
  for (int i = 1; i <= MaxVertices; ++i) {
    const Vertex& v = doc.Vertices[i];
    if (v.InUse == kTrue)
      n += !finite(v.X) + !finite(v.Y) + !finite(v.MomentX) + !finite(v.MomentY) +
           !finite(v.MomentC);
  }
  for (int k = 1; k <= MaxLinks; ++k) {
    const Link& l = doc.Links[k];
    if (l.InUse == kTrue)
      n += !finite(l.Leng) + !finite(l.Tens) + !finite(l.pushr) + !finite(l.stren) +
           !finite(l.lastlen);
  }
  const PhysicsSettings& s = doc.settings;
  for (float v : {s.Gravity, s.Atmosphere, s.WallFriction, s.WallBounce, s.Wind, s.DefaultTension,
                  s.MuscleSpeed})
    n += !finite(v);
  return n;
}

std::string NonFiniteNote(int n) {
  return std::to_string(n) + (n == 1 ? " value that was" : " values that were") +
         " not a finite number (infinite or NaN) " + (n == 1 ? "was" : "were") + " written as 0.";
}

namespace {

std::string cannotWrite(const std::string& path, int err) {
  return "Cannot write " + path + ": " + std::strerror(err);
}

bool fail(std::string* error, const std::string& path, int err) {
  if (error) *error = cannotWrite(path, err);
  return false;
}

// Writes text straight into an existing pipe, terminal or device. A pipe without a reader
// is an error (ENXIO) rather than a wait without end.
bool writeDirect(const std::string& path, const std::string& text, std::string* error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return fail(error, path, errno);
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  int err = 0;
  if (!WriteAll(fd, text)) err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err != 0) return fail(error, path, err);
  return true;
}

// The process id in a temporary's name ".NAME.tmp-PID-SALT-N", if it is one of ours.
std::optional<pid_t> temporaryOwner(std::string_view name) {
  if (name.size() < 2 || name[0] != '.') return std::nullopt;
  const std::size_t tag = name.rfind(".tmp-");
  if (tag == std::string_view::npos || tag == 0) return std::nullopt;
  std::string_view rest = name.substr(tag + 5);
  long long pid = 0;
  const auto r = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
  if (r.ec != std::errc() || r.ptr == rest.data() || *r.ptr != '-' || pid <= 0) return std::nullopt;
  rest.remove_prefix(static_cast<std::size_t>(r.ptr - rest.data()) + 1);
  // Two more numbers: salt and counter.
  for (int part = 0; part < 2; ++part) {
    unsigned long long n = 0;
    const auto q = std::from_chars(rest.data(), rest.data() + rest.size(), n);
    if (q.ec != std::errc() || q.ptr == rest.data()) return std::nullopt;
    rest.remove_prefix(static_cast<std::size_t>(q.ptr - rest.data()));
    if (part == 0) {
      if (rest.empty() || rest[0] != '-') return std::nullopt;
      rest.remove_prefix(1);
    }
  }
  if (!rest.empty()) return std::nullopt;
  return static_cast<pid_t>(pid);
}

}  // namespace

std::string SceneText(const Document& doc) {
  std::string out;
  out.reserve(64 + 72 * MaxVertices + 64 * MaxLinks);
  const PhysicsSettings& settings = doc.settings;
  setting(out, 'G', singleText(settings.Gravity));
  setting(out, 'A', singleText(settings.Atmosphere));
  setting(out, 'F', singleText(settings.WallFriction));
  setting(out, 'B', singleText(settings.WallBounce));
  setting(out, 'W', singleText(settings.Wind));
  setting(out, 'T', singleText(settings.DefaultTension));
  setting(out, 'C', singleText(settings.MuscleSpeed));
  setting(out, 'M', FormatWhole(doc.EditMode));
  // Only a scene without side walls says so: one with them is written as it always was.
  if (!doc.SideWalls) setting(out, 'S', "0");
  for (int i = 1; i <= MaxVertices; ++i)
    if (doc.Vertices[i].InUse == kTrue) writeVertex(out, doc.Vertices[i], i);
  for (int i = 1; i <= MaxLinks; ++i)
    if (doc.Links[i].InUse == kTrue) writeLink(out, doc.Links[i]);
  for (const Block& b : doc.Blocks) writeBlock(out, b);
  return out;
}

Document WrittenAndReadBack(const Document& doc) {
  Document read;
  LoadDocument(read, SceneText(doc));
  return read;
}

bool File_Save(const Document& doc, const std::string& outfile, std::string* error) {
  return SaveTextFile(outfile, SceneText(doc), error);
}

bool SaveTextFile(const std::string& outfile, const std::string& text, std::string* error) {
  namespace fs = std::filesystem;
  if (outfile.empty()) return fail(error, outfile, ENOENT);

  // A pipe, a terminal or a device (also through a link such as /dev/stdout) is written
  // directly: replacing it would send the data nowhere.
  struct stat old {};
  const bool exists = ::stat(outfile.c_str(), &old) == 0;
  if (exists && S_ISDIR(old.st_mode)) return fail(error, outfile, EISDIR);
  if (exists && !S_ISREG(old.st_mode)) return writeDirect(outfile, text, error);

  // Saving through symbolic links replaces the file they name, not the links, also when
  // that file does not exist yet.
  std::error_code ec;
  fs::path target = exists ? fs::weakly_canonical(fs::path(outfile), ec) : LinkTarget(outfile);
  if (ec) target = outfile;
  if (!target.has_filename()) return fail(error, outfile, EISDIR);
  // A file that could not be opened for writing is refused, as a direct write would be.
  if (exists) {
    const int probe = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (probe < 0) return fail(error, outfile, errno);
    ::close(probe);
  }

  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  RemoveStaleTemporaries(folder.string());
  const fs::path temp = folder / TemporaryName(target);
  // 0666 less the umask, as for any new file; a replaced file keeps its permissions.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return fail(error, outfile, errno);
  if (exists) (void)::fchmod(fd, old.st_mode & 07777);

  int err = 0;
  if (!WriteAll(fd, text) || ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err == 0 && ::rename(temp.c_str(), target.c_str()) != 0) err = errno;
  if (err != 0) {
    ::unlink(temp.c_str());
    return fail(error, outfile, err);
  }
  // Make the rename itself durable; a folder that cannot be synced is no failure.
  const int dirfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirfd >= 0) {
    (void)::fsync(dirfd);
    ::close(dirfd);
  }
  return true;
}

void RemoveStaleTemporaries(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  const uid_t me = ::geteuid();
  while (const dirent* e = ::readdir(dir)) {
    const std::optional<pid_t> pid = temporaryOwner(e->d_name);
    // Only a temporary whose saving process is gone: a live one may be mid-save.
    if (!pid || *pid == ::getpid() || ::kill(*pid, 0) == 0 || errno != ESRCH) continue;
    struct stat st {};
    if (::fstatat(::dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(st.st_mode) || st.st_uid != me) continue;
    ::unlinkat(::dirfd(dir), e->d_name, 0);
  }
  ::closedir(dir);
}

}  // namespace velk
