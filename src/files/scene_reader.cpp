#include "files/scene_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "core/construct.h"
#include "core/modes.h"
#include "core/numtext.h"
#include "core/slider_ranges.h"
#include "files/sliders.h"

namespace velk {
namespace {

constexpr long long kInt16Min = std::numeric_limits<std::int16_t>::min();
constexpr long long kInt16Max = std::numeric_limits<std::int16_t>::max();
constexpr long long kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr long long kInt32Max = std::numeric_limits<std::int32_t>::max();

// Reading a value text. A text that is not a number, or whose value lies beyond the
// range of its field's type (32-bit float, 64-bit float, or for whole numbers the
// 32-bit signed range), counts as an absent field.
std::optional<float> readSingle(std::optional<std::string_view> t) {
  return t ? ParseSingle(*t) : std::nullopt;
}

std::optional<double> readDouble(std::optional<std::string_view> t) {
  return t ? ParseDouble(*t) : std::nullopt;
}

// The nearest whole number, halves to even, clamped to the field's range lo..hi.
std::optional<long long> readWhole(std::optional<std::string_view> t, long long lo, long long hi) {
  if (!t) return std::nullopt;
  // One beyond each end of the 32-bit range, so that a value beyond it can be told apart.
  const auto v = ParseWhole(*t, kInt32Min - 1, kInt32Max + 1);
  if (!v || *v < kInt32Min || *v > kInt32Max) return std::nullopt;
  return std::clamp(*v, lo, hi);  // clamp to the field's range before narrowing
}

std::int16_t whole16(std::optional<std::string_view> t, std::int16_t absent) {
  return static_cast<std::int16_t>(readWhole(t, kInt16Min, kInt16Max).value_or(absent));
}

std::uint8_t wholeByte(std::optional<std::string_view> t, std::uint8_t absent) {
  return static_cast<std::uint8_t>(readWhole(t, 0, 255).value_or(absent));
}

bool hasFreeLinkSlot(const Document& doc) {
  for (int k = 1; k <= MaxLinks; ++k)
    if (doc.Links[k].InUse != kTrue) return true;
  return false;
}

char upperAscii(char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch; }

// Calls f(key, value) for every non-empty field of a record's content (the text after
// its kind letter). Each "|" closes a field; text after the last "|" is dropped.
template <typename F>
void forEachField(std::string_view content, F&& f) {
  std::size_t start = 0;
  for (std::size_t bar = content.find('|'); bar != std::string_view::npos;
       bar = content.find('|', start)) {
    const std::string_view field = content.substr(start, bar - start);
    if (!field.empty()) f(field[0], field.substr(1));
    start = bar + 1;
  }
}

// The values of the fields with the given keys, the last of each key counting: value k
// belongs to keys[k]. Other keys are ignored.
template <std::size_t N>
std::array<std::optional<std::string_view>, N> lastFields(std::string_view content,
                                                          const char (&keys)[N + 1]) {
  std::array<std::optional<std::string_view>, N> values;
  forEachField(content, [&](char key, std::string_view value) {
    for (std::size_t k = 0; k < N; ++k)
      if (keys[k] == key) values[k] = value;
  });
  return values;
}

// The window's steps after the records: the controls of the last mode switch the records
// ran, the speed label, no selection, and the sliders with their captions (the settings
// already hold what the sliders can hold); then the load is counted.
void finishLoad(Scene& scene, Controls& c, const LoadResult& r) {
  if (r.constructSwitchRan) scene.interaction.CurrentPhase = 1;
  if (r.lastSwitch) ShowModeControls(scene, c, *r.lastSwitch);
  c.setSpeedLabel(SpeedLabelText(scene.doc.settings.MuscleSpeed));
  ClearMultiSelect(scene.interaction);
  SetSlidersFromSettings(scene.doc, c);
  ++scene.loads;
}

std::string cannotRead(const std::string& path, int err) {
  return "Cannot read " + path + ": " + std::strerror(err);
}

// "No file at that path": the name or one of its folders does not exist.
bool isMissing(int err) { return err == ENOENT || err == ENOTDIR; }

// Opens a file for reading; -1 with err set when it cannot be, a folder included.
int openForReading(const std::string& path, int& err) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    err = errno;
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    err = S_ISDIR(st.st_mode) ? EISDIR : errno;
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

void SceneReader::File_Parse(std::string_view msg) {
  const char kind = msg.empty() ? '\0' : upperAscii(msg[0]);  // an empty record has no kind
  const std::string_view rest = msg.empty() ? msg : msg.substr(1);
  PhysicsSettings& settings = doc_.settings;
  float* setting = nullptr;
  switch (kind) {
    case 'G':
      setting = &settings.Gravity;
      break;
    case 'A':
      setting = &settings.Atmosphere;
      break;
    case 'F':
      setting = &settings.WallFriction;
      break;
    case 'B':
      setting = &settings.WallBounce;
      break;
    case 'W':
      setting = &settings.Wind;
      break;
    case 'T':
      setting = &settings.DefaultTension;
      break;
    case 'C':
      setting = &settings.MuscleSpeed;
      break;
    case 'M':
      // A text that is no whole number within 32 bits leaves the mode as it was.
      if (const auto m = readWhole(rest, 0, 255)) doc_.EditMode = static_cast<std::uint8_t>(*m);
      break;
    case 'S': {
      // The side walls: only a value that reads as 0 takes them away.
      const auto v = ParseSingle(rest);
      doc_.SideWalls = !(v && *v == 0);
      break;
    }
    default:
      break;
  }
  if (setting) {
    if (const auto v = ParseSingle(rest)) *setting = *v;  // a non-number changes nothing
  }
  // Every record, whatever its kind, runs the switch of the mode in force; only the last
  // one shows in the window, which runs its controls once the load is done.
  if (doc_.EditMode == ConstructMode || doc_.EditMode == SimulateMode) lastSwitch_ = doc_.EditMode;
  if (doc_.EditMode == ConstructMode) constructSwitchRan_ = true;
  if (kind == 'V') parseVertex(rest);
  if (kind == 'L') parseLink(rest);
  if (kind == 'K') parseBlock(rest);
}

void SceneReader::parseBlock(std::string_view fields) {
  const auto [x, y, w, h] = lastFields<4>(fields, "XYWH");
  ++counts_.blockRecords;
  // Every field must be there and read as a finite float; a block has a size.
  const auto fx = readSingle(x), fy = readSingle(y), fw = readSingle(w), fh = readSingle(h);
  const Block block{
      .X = fx.value_or(0), .Y = fy.value_or(0), .W = fw.value_or(0), .H = fh.value_or(0)};
  if (!fx || !fy || !fw || !fh || !IsValidBlock(block)) {
    ++counts_.blocksInvalid;
    return;
  }
  if (!doc_.Blocks.add(block)) ++counts_.blocksDroppedFull;
}

void SceneReader::parseVertex(std::string_view fields) {
  // The last occurrence of a key counts; keys are capitals of this record's table only.
  const auto [x, y, dIndex, h, u, c, r, p] = lastFields<8>(fields, "XYDHUCRP");
  // Absent fields: 0, no wheel, phase 1.
  const std::int16_t slot = PlaceVertex(doc_, {.X = readSingle(x).value_or(0.0f),
                                               .Y = readSingle(y).value_or(0.0f),
                                               .MomentX = readDouble(h).value_or(0.0),
                                               .MomentY = readDouble(u).value_or(0.0),
                                               .MomentC = readDouble(c).value_or(0.0),
                                               .Radius = whole16(r, 0),
                                               .phase = wholeByte(p, 1)});
  ++counts_.vertexRecords;
  if (slot == 0) ++counts_.verticesDropped;
  // A full table gives slot 0, so that links naming this vertex are refused.
  if (const auto saved = readWhole(dIndex, kInt16Min, kInt16Max))
    savedIndexMap_[static_cast<std::int16_t>(*saved)] = slot;
}

void SceneReader::parseLink(std::string_view fields) {
  std::optional<std::string_view> a, b, len, tens, span, firstP, lastP, stren, last, timing;
  forEachField(fields, [&](char key, std::string_view value) {
    switch (key) {
      case 'A':
        a = value;
        break;
      case 'B':
        b = value;
        break;
      case 'L':
        len = value;
        break;
      case 'T':
        tens = value;
        break;
      case 'S':
        span = value;
        break;
      case 'P':
        // The first P gives pushr, the last one phase; a single P gives both.
        if (!firstP) firstP = value;
        lastP = value;
        break;
      case 'N':
        stren = value;
        break;
      case 'E':
        last = value;
        break;
      case 'M':
        timing = value;
        break;
      default:
        break;
    }
  });
  // Ends name saved indices; the map gives the slots of this load, and a number the map
  // does not hold is kept as it is.
  auto slotOf = [&](std::optional<std::string_view> t) -> int {
    const std::int16_t saved = whole16(t, 0);
    const auto it = savedIndexMap_.find(saved);
    return it != savedIndexMap_.end() ? it->second : saved;
  };
  const int id1 = slotOf(a);
  const int id2 = slotOf(b);
  // A link without a phase gets phase 1, the phase of every new object.
  ++counts_.linkRecords;
  const std::int16_t made = AddLink2(doc_, {.id1 = id1,
                                            .id2 = id2,
                                            .Leng = readSingle(len).value_or(0.0f),
                                            .Tens = readSingle(tens).value_or(0.0f),
                                            .timing = whole16(timing, 0),
                                            .pspan = whole16(span, 0),
                                            .stren = readSingle(stren).value_or(0.0f),
                                            .pushr = readSingle(firstP).value_or(0.0f),
                                            .lastlen = readSingle(last).value_or(0.0f),
                                            .phase = wholeByte(lastP, 1)});
  if (made != 0) {
    ++counts_.linksKept;
    if (handles_) (*handles_)[made] = HandleOf(doc_, doc_.Links[made]);
  } else if (!hasFreeLinkSlot(doc_)) {
    ++counts_.linksDroppedFull;
  }
}

void SceneReader::record(std::string_view text) {
  if (text.size() > kMaxRecordBytes) {
    ++counts_.recordsTooLong;
    return;
  }
  const std::string_view msg = TrimSpaces(text);  // only spaces are trimmed, not tabs
  if (!msg.empty()) ++counts_.records;
  File_Parse(msg);
}

void SceneReader::Feed(std::string_view bytes) {
  // Nothing beyond the load's bound is read.
  const std::size_t room = kMaxSceneBytes - fed_;
  if (bytes.size() > room) {
    bytes = bytes.substr(0, room);
    counts_.cut = true;
  }
  fed_ += bytes.size();
  // A scene file is printable ASCII; anything else (a binary file) is counted for the report.
  for (const char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    if ((b < 0x20 && b != '\t' && b != '\n' && b != '\r') || b >= 0x7F) ++counts_.strangeBytes;
  }
  while (!bytes.empty()) {
    // Spaces before a record's first character are trimmed anyway: they are not kept, and
    // they do not count towards its bound.
    if (pending_.empty() && !pendingTooLong_) {
      const std::size_t first = bytes.find_first_not_of(' ');
      if (first == std::string_view::npos) return;
      bytes.remove_prefix(first);
    }
    const auto* semi = static_cast<const char*>(std::memchr(bytes.data(), ';', bytes.size()));
    const std::size_t n = semi ? static_cast<std::size_t>(semi - bytes.data()) : bytes.size();
    // A record that outgrows its bound is not kept on: only its end is awaited.
    if (!pendingTooLong_ && pending_.size() + n > kMaxRecordBytes) {
      pending_.clear();
      pending_.shrink_to_fit();
      pendingTooLong_ = true;
    }
    if (!semi) {
      if (!pendingTooLong_) pending_.append(bytes);
      return;
    }
    if (pendingTooLong_) {
      ++counts_.recordsTooLong;
      pendingTooLong_ = false;
    } else if (pending_.empty()) {
      record(bytes.substr(0, n));
    } else {
      pending_.append(bytes.substr(0, n));
      record(pending_);
      pending_.clear();
    }
    bytes.remove_prefix(n + 1);
  }
}

LoadResult LoadDocument(Document& doc, std::string_view bytes, LinkHandles* handles) {
  SceneReader reader(doc, handles);  // a fresh, empty SavedIndexMap
  reader.Feed(bytes);
  reader.Finish();
  RoundSettingsToSliders(doc.settings);
  return {reader.lastSwitch(), reader.constructSwitchRan(), reader.counts()};
}

ReadStatus ReadDocument(Document& doc, const std::string& infile, std::string* error,
                        LoadResult* result, LinkHandles* handles) {
  SceneReader reader(doc, handles);  // a fresh, empty SavedIndexMap
  ReadStatus status = ReadStatus::Loaded;
  int err = 0;
  const int fd = openForReading(infile, err);
  if (fd < 0) {
    status = isMissing(err) ? ReadStatus::Missing : ReadStatus::Unreadable;
  } else {
    // Large chunks: a 100 MB file is read in a hundred system calls.
    std::vector<char> buf(1 << 20);
    for (;;) {
      const ssize_t n = ::read(fd, buf.data(), buf.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        err = errno;
        status = ReadStatus::Unreadable;
        break;
      }
      if (n == 0) break;
      reader.Feed(std::string_view(buf.data(), static_cast<std::size_t>(n)));
      if (reader.counts().cut) break;  // an endless device or pipe ends here too
    }
    ::close(fd);
    reader.Finish();
  }
  if (status == ReadStatus::Unreadable && error) *error = cannotRead(infile, err);
  RoundSettingsToSliders(doc.settings);
  if (result) *result = {reader.lastSwitch(), reader.constructSwitchRan(), reader.counts()};
  return status;
}

void LoadSceneText(Scene& scene, Controls& c, std::string_view bytes) {
  finishLoad(scene, c, LoadDocument(scene.doc, bytes, &scene.handles));
}

ReadStatus File_Read(Scene& scene, Controls& c, const std::string& infile, std::string* error,
                     std::string* report) {
  LoadResult r;
  const ReadStatus status = ReadDocument(scene.doc, infile, error, &r, &scene.handles);
  finishLoad(scene, c, r);
  if (report) *report = status == ReadStatus::Loaded ? LoadReport(r.counts) : std::string();
  return status;
}

std::string LoadReport(const LoadCounts& n) {
  std::string out;
  auto line = [&out](const std::string& text) {
    if (!out.empty()) out += '\n';
    out += text;
  };
  if (n.verticesDropped > 0)
    line("Loaded " + std::to_string(n.vertexRecords - n.verticesDropped) + " of " +
         std::to_string(n.vertexRecords) + " vertices: a scene holds at most " +
         std::to_string(MaxVertices) + ".");
  if (n.linksDroppedFull > 0)
    line("Loaded " + std::to_string(n.linksKept) + " of " + std::to_string(n.linkRecords) +
         " links: a scene holds at most " + std::to_string(MaxLinks) + ".");
  if (n.blocksDroppedFull > 0)
    line("Loaded " + std::to_string(n.blockRecords - n.blocksInvalid - n.blocksDroppedFull) +
         " of " + std::to_string(n.blockRecords - n.blocksInvalid) +
         " blocks: a scene holds at most " + std::to_string(MaxBlocks) + ".");
  if (n.blocksInvalid > 0)
    line(std::to_string(n.blocksInvalid) +
         (n.blocksInvalid == 1 ? " block record was" : " block records were") +
         " left out: a block needs finite X, Y, W and H, its width and height above 0.");
  if (n.strangeBytes > 0)
    line("The file holds " + std::to_string(n.strangeBytes) +
         " bytes that no scene file has: only what could be read as scene records was loaded.");
  if (n.recordsTooLong > 0)
    line(std::to_string(n.recordsTooLong) +
         (n.recordsTooLong == 1 ? " record was" : " records were") + " longer than " +
         std::to_string(kMaxRecordBytes >> 10) + " KiB, more than a scene record holds: " +
         (n.recordsTooLong == 1 ? "it was" : "they were") + " left out.");
  if (n.cut)
    line("Only the first " + std::to_string(kMaxSceneBytes >> 20) +
         " MiB were read: no scene file is that long.");
  if (n.records == 0) line("The file holds no scene records: nothing was loaded.");
  return out;
}

std::string LoadBoundsHelp() {
  return "IN is read up to " + std::to_string(kMaxSceneBytes >> 20) +
         " MiB, also from a device or a pipe; a record longer than\n" +
         std::to_string(kMaxRecordBytes >> 10) +
         " KiB is left out. Standard error says what a load cut, left out or\n"
         "could not read as scene text.\n";
}

void TellLoadReport(const char* program, const std::string& path, const LoadCounts& counts) {
  const std::string report = LoadReport(counts);
  std::size_t start = 0;
  while (start < report.size()) {
    const std::size_t end = std::min(report.find('\n', start), report.size());
    std::fprintf(stderr, "%s: %s: %.*s\n", program, path.c_str(), static_cast<int>(end - start),
                 report.data() + start);
    start = end + 1;
  }
}

std::optional<std::string> ReadProgramInput(const char* program, const std::string& path,
                                            Document& doc) {
  std::string error;
  LoadResult loaded;
  switch (ReadDocument(doc, path, &error, &loaded)) {
    case ReadStatus::Loaded:
      break;
    case ReadStatus::Missing:
      return "cannot read " + path + ": no such file";
    case ReadStatus::Unreadable:
      return error;
  }
  TellLoadReport(program, path, loaded.counts);
  return std::nullopt;
}

bool CanReadFile(const std::string& path, std::string* error) {
  int err = 0;
  const int fd = openForReading(path, err);
  if (fd >= 0) {
    ::close(fd);
    return true;
  }
  if (isMissing(err)) return true;
  if (error) *error = cannotRead(path, err);
  return false;
}

}  // namespace velk
