// libFuzzer target of the record reader: any bytes, loaded as a whole file's content,
// must leave sound tables with finite values only, and the scene's written text must
// read back to the same scene (within the precision of the number text).
//
// Speed: the checks look at live slots only (the loader fills slots 1..n of each table in
// order and frees none), the two documents live across runs instead of being built anew,
// and the checks carry no coverage instrumentation, so libFuzzer is steered by the reader
// and the writer alone and the checks cost little beside them.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/model.h"
#include "files/scene_reader.h"
#include "files/scene_writer.h"

// The checks steer nothing: their branches would only add coverage noise and cost.
#define VELK_FUZZ_CHECK __attribute__((no_sanitize("coverage")))

namespace {

using namespace velk;

VELK_FUZZ_CHECK void require(bool ok, const char* what, int index = 0) {
  if (ok) return;
  std::fprintf(stderr, "record_reader_fuzz: %s (slot %d)\n", what, index);
  std::abort();
}

// A float comes back as the nearest float to its seven-digit text: within half a unit
// of the seventh digit plus half a float spacing (one spacing here, for slack).
VELK_FUZZ_CHECK bool closeSingle(float a, float b) {
  const double m = std::fabs(static_cast<double>(a));
  const double ulp = static_cast<double>(std::nextafter(std::fabs(a), INFINITY)) - m;
  return std::fabs(static_cast<double>(a) - b) <= 5e-7 * m + ulp;
}

// A double comes back within half a unit of its fifteenth digit plus half a spacing.
VELK_FUZZ_CHECK bool sameDouble(double a, double b) {
  return std::fabs(a - b) <= 5.2e-15 * std::fabs(a) + 5e-324;
}

VELK_FUZZ_CHECK bool isFlag(Flag f) { return f == kTrue || f == kFalse; }

// The number of live slots of a table loaded into an empty document: slots 1..n are live
// and every other slot, slot 0 included, is free.
template <typename Table>
VELK_FUZZ_CHECK int liveSlots(const Table& table, const char* what) {
  int n = 0;
  while (n + 1 < static_cast<int>(table.size()) && table[n + 1].InUse == kTrue) ++n;
  require(table[0].InUse == kFalse, what, 0);
  for (int i = n + 1; i < static_cast<int>(table.size()); ++i)
    require(table[i].InUse == kFalse, what, i);
  return n;
}

struct Live {
  int vertices = 0;
  int links = 0;
};

// validateDocument's invariants on the live objects (every link end a live vertex other
// than the other end, every flag -1 or 0), and finite values only.
VELK_FUZZ_CHECK Live checkTables(const Document& doc) {
  const Live n{liveSlots(doc.Vertices, "vertex slots not 1..n"),
               liveSlots(doc.Links, "link slots not 1..n")};
  const PhysicsSettings& settings = doc.settings;
  for (float f : {settings.Gravity, settings.Atmosphere, settings.WallBounce, settings.WallFriction,
                  settings.Wind, settings.DefaultTension, settings.MuscleSpeed})
    require(std::isfinite(f), "non-finite setting");
  for (int i = 1; i <= n.vertices; ++i) {
    const Vertex& v = doc.Vertices[i];
    require(isFlag(v.Released) && isFlag(v.HasWheel), "vertex flag not -1 or 0", i);
    require(std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.MomentX) &&
                std::isfinite(v.MomentY) && std::isfinite(v.MomentC),
            "non-finite vertex value", i);
    require(v.Radius >= 0 && (v.Radius > 0) == (v.HasWheel == kTrue), "wheel and radius", i);
  }
  for (int i = 1; i <= n.links; ++i) {
    const Link& l = doc.Links[i];
    require(l.id1 >= 1 && l.id1 <= n.vertices && l.id2 >= 1 && l.id2 <= n.vertices,
            "link end not a live vertex", i);
    require(l.id1 != l.id2, "link to itself", i);
    const LinkHandle h = HandleOf(doc, l);
    require(std::isfinite(l.Leng) && std::isfinite(l.Tens) && std::isfinite(l.pushr) &&
                std::isfinite(l.stren) && std::isfinite(l.lastlen) && std::isfinite(h.X) &&
                std::isfinite(h.Y),
            "non-finite link value", i);
  }
  return n;
}

// The reloaded document a against the loaded one b, both with the live slots n.
VELK_FUZZ_CHECK void checkSame(const Document& a, const Document& b, Live n) {
  require(a.EditMode == b.EditMode, "mode");
  const PhysicsSettings &x = a.settings, &y = b.settings;
  // The sliders left these three at what they can hold; their texts are exact.
  require(x.Gravity == y.Gravity && x.Atmosphere == y.Atmosphere && x.Wind == y.Wind,
          "slider settings");
  require(closeSingle(x.WallBounce, y.WallBounce) && closeSingle(x.WallFriction, y.WallFriction) &&
              closeSingle(x.DefaultTension, y.DefaultTension) &&
              closeSingle(x.MuscleSpeed, y.MuscleSpeed),
          "settings");
  // Loaded into an empty document, the live slots are 1..n in both tables, so the
  // reloaded document has the same slots and the links the same ends.
  for (int i = 1; i <= n.vertices; ++i) {
    const Vertex &v = a.Vertices[i], &w = b.Vertices[i];
    require(closeSingle(v.X, w.X) && closeSingle(v.Y, w.Y), "vertex position", i);
    require(sameDouble(v.MomentX, w.MomentX) && sameDouble(v.MomentY, w.MomentY) &&
                sameDouble(v.MomentC, w.MomentC),
            "vertex momentum", i);
    require(v.Radius == w.Radius && v.HasWheel == w.HasWheel && v.phase == w.phase,
            "vertex whole fields", i);
  }
  for (int i = 1; i <= n.links; ++i) {
    const Link &l = a.Links[i], &m = b.Links[i];
    require(l.id1 == m.id1 && l.id2 == m.id2, "link ends", i);
    require(l.pspan == m.pspan && l.timing == m.timing && l.phase == m.phase, "link whole fields",
            i);
    require(closeSingle(l.Leng, m.Leng) && closeSingle(l.Tens, m.Tens) &&
                closeSingle(l.pushr, m.pushr) && closeSingle(l.stren, m.stren) &&
                closeSingle(l.lastlen, m.lastlen),
            "link values", i);
  }
}

VELK_FUZZ_CHECK void checkOneLine(const std::string& text) {
  bool oneLine = !text.empty() && text.back() == ';';
  for (const char ch : text) oneLine = oneLine && ch != '\n' && ch != '\r';
  require(oneLine, "written text is not one line of records");
}

// The two documents of a run, kept for the whole process and emptied at the start of
// each run: no 20 KB tables built on the stack per run.
const Document kEmpty{};
Document loaded, reloaded;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  loaded = kEmpty;
  LoadDocument(loaded, bytes);
  const Live n = checkTables(loaded);

  const std::string text = SceneText(loaded);
  checkOneLine(text);
  reloaded = kEmpty;
  LoadDocument(reloaded, text);
  const Live m = checkTables(reloaded);
  require(m.vertices == n.vertices, "vertex slots");
  require(m.links == n.links, "link slots");
  checkSame(loaded, reloaded, n);
  return 0;
}
