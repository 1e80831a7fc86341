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
#include <string>
#include <string_view>

#include "core/model.h"
#include "files/scene_reader.h"
#include "files/scene_writer.h"

#define VELK_FUZZ_TARGET "record_reader_fuzz"
#include "table_checks.h"

namespace {

using namespace velk;
using fuzz::checkTables;
using fuzz::Live;
using fuzz::require;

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
  require(a.Blocks.size() == b.Blocks.size(), "block count");
  for (int i = 0; i < a.Blocks.size(); ++i) {
    const Block &k = a.Blocks[i], &j = b.Blocks[i];
    require(closeSingle(k.X, j.X) && closeSingle(k.Y, j.Y) && closeSingle(k.W, j.W) &&
                closeSingle(k.H, j.H),
            "block fields", i);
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
