// libFuzzer target of a paste: any bytes, taken as clipboard text, go through PasteRecords
// and LoadDocument into a part of their own, as the window reads a paste (PartFromText).
// PasteRecords must keep exactly the vertex, link and block records, as a plain model of
// its rules picks them, and a second PasteRecords of its output must give the same text.
// The part must hold sound tables with finite values and valid blocks, the settings and
// mode of an empty load, one vertex per vertex record and one link per link record,
// joining the vertices its ends name, up to the table bounds.
//
// Speed: as the record reader's target, the checks look at live slots only, the documents
// live across runs, and the checks and the model carry no coverage instrumentation.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/model.h"
#include "core/numtext.h"
#include "editor/part_text.h"
#include "files/scene_reader.h"

#define VELK_FUZZ_TARGET "paste_fuzz"
#include "table_checks.h"

namespace {

using namespace velk;
using fuzz::require;

// ---- The model of a paste ----------------------------------------------------------
// What PasteRecords keeps and what the loader then makes of it, each rule written as
// plainly as its documentation states it.

VELK_FUZZ_CHECK bool isBlank(char ch) { return ch == ' ' || ch == '\t' || ch == '\r'; }

VELK_FUZZ_CHECK std::string_view trimmed(std::string_view t) {
  std::size_t a = 0, b = t.size();
  while (a < b && isBlank(t[a])) ++a;
  while (b > a && isBlank(t[b - 1])) --b;
  return t.substr(a, b - a);
}

VELK_FUZZ_CHECK char kindOf(std::string_view record) {
  const char k = record[0];
  return k == 'v' ? 'V' : k == 'l' ? 'L' : k == 'k' ? 'K' : k;
}

// An index field of a record: the last field (each closed by "|") with that key, read as
// the nearest whole number within 32 bits and clamped to 16; nothing when absent or not
// such a number.
VELK_FUZZ_CHECK std::optional<int> indexField(std::string_view record, char key) {
  std::optional<std::string_view> value;
  std::string_view rest = record.substr(1);
  for (std::size_t bar; (bar = rest.find('|')) != std::string_view::npos;) {
    if (bar > 0 && rest[0] == key) value = rest.substr(1, bar - 1);
    rest.remove_prefix(bar + 1);
  }
  if (!value) return std::nullopt;
  constexpr long long lo = std::numeric_limits<std::int32_t>::min();
  constexpr long long hi = std::numeric_limits<std::int32_t>::max();
  const auto v = ParseWhole(*value, lo - 1, hi + 1);
  if (!v || *v < lo || *v > hi) return std::nullopt;
  return static_cast<int>(std::clamp<long long>(*v, -32768, 32767));
}

struct Expected {
  std::string records;  // what PasteRecords gives
  int vertexRecords = 0, linkRecords = 0, blockRecords = 0;
  int vertices = 0;                        // live vertex slots 1..vertices
  std::vector<std::pair<int, int>> links;  // the ends of live link slots 1, 2, ...
};

// The records of the text: every line trimmed of blanks, the lines joined, cut at ";"
// (a last record closed by the end), each trimmed again; the empty ones are none.
VELK_FUZZ_CHECK std::vector<std::string_view> records(std::string_view text, std::string& joined) {
  joined.clear();
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find('\n', start);
    joined += trimmed(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  std::vector<std::string_view> out;
  std::string_view rest = joined;
  while (!rest.empty()) {
    const std::size_t semi = rest.find(';');
    const std::string_view r = trimmed(rest.substr(0, semi));
    if (!r.empty()) out.push_back(r);
    rest.remove_prefix(semi == std::string_view::npos ? rest.size() : semi + 1);
  }
  return out;
}

// Vertex records are kept, and a link record whose two ends (absent: 0) are D indices of
// vertex records before it; the loader gives each vertex record the next slot while the
// table has room (slot 0, none, beyond), maps its D index to that slot, and makes each
// link between two different slots while the link table has room.
VELK_FUZZ_CHECK Expected model(std::string_view text) {
  static std::string joined;
  Expected e;
  std::unordered_map<int, int> slotOfIndex;  // D index -> slot of its last vertex record
  for (const std::string_view r : records(text, joined)) {
    const char kind = kindOf(r);
    if (kind != 'V' && kind != 'L' && kind != 'K') continue;  // settings, mode, anything else
    const auto a = slotOfIndex.find(indexField(r, 'A').value_or(0));
    const auto b = slotOfIndex.find(indexField(r, 'B').value_or(0));
    if (kind == 'L' && (a == slotOfIndex.end() || b == slotOfIndex.end())) continue;
    e.records.append(r);
    e.records += ';';
    if (r.size() > kMaxRecordBytes) continue;  // the loader leaves out a longer record
    if (kind == 'K') {
      ++e.blockRecords;
    } else if (kind == 'V') {
      ++e.vertexRecords;
      const int slot = e.vertexRecords <= MaxVertices ? e.vertexRecords : 0;
      e.vertices = std::max(e.vertices, slot);
      if (const auto d = indexField(r, 'D')) slotOfIndex[*d] = slot;
    } else {
      ++e.linkRecords;
      const bool room = static_cast<int>(e.links.size()) < MaxLinks;
      if (room && a->second != 0 && b->second != 0 && a->second != b->second)
        e.links.emplace_back(a->second, b->second);
    }
  }
  return e;
}

// ---- The checks -------------------------------------------------------------------
// The part against the model: the live slots, the link ends, the load's counts, and the
// settings and mode of a load of nothing (a paste takes none from the text).
VELK_FUZZ_CHECK void checkPart(const Document& part, const LoadCounts& counts, const Expected& e,
                               const Document& nothing) {
  const fuzz::Live n = fuzz::checkTables(part);
  require(counts.vertexRecords == e.vertexRecords, "vertex records loaded");
  require(counts.linkRecords == e.linkRecords, "link records loaded");
  require(counts.blockRecords == e.blockRecords, "block records loaded");
  require(n.vertices == e.vertices, "live vertices");
  require(n.links == static_cast<int>(e.links.size()), "live links");
  for (int k = 1; k <= n.links; ++k) {
    const Link& l = part.Links[k];
    const auto [a, b] = e.links[k - 1];
    require(l.id1 == a && l.id2 == b, "link ends", k);
  }
  require(part.EditMode == nothing.EditMode, "mode taken from the text");
  const PhysicsSettings &s = part.settings, &t = nothing.settings;
  require(s.Gravity == t.Gravity && s.Atmosphere == t.Atmosphere && s.WallBounce == t.WallBounce &&
              s.WallFriction == t.WallFriction && s.Wind == t.Wind &&
              s.DefaultTension == t.DefaultTension && s.MuscleSpeed == t.MuscleSpeed,
          "settings taken from the text");
}

// The part of a run, kept for the whole process and emptied at the start of each run.
const Document kEmpty{};
Document part;

VELK_FUZZ_CHECK const Document& loadOfNothing() {
  static const Document nothing = [] {
    Document d{};
    LoadDocument(d, "");
    return d;
  }();
  return nothing;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string kept = PasteRecords(text);
  const Expected e = model(text);
  require(kept == e.records, "records kept are not the vertex, link and block records");
  require(PasteRecords(kept) == kept, "a second paste of the records changes them");

  part = kEmpty;
  const LoadCounts counts = LoadDocument(part, kept).counts;
  checkPart(part, counts, e, loadOfNothing());
  return 0;
}
