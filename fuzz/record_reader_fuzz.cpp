// libFuzzer target of the record reader: any bytes, loaded as a whole file's content,
// must leave sound tables with finite values only, and the scene's written text must
// read back to the same scene (within the precision of the number text).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/model.h"
#include "core/validate.h"
#include "files/scene_reader.h"
#include "files/scene_writer.h"

namespace {

using namespace velk;

void require(bool ok, const char* what, int index = 0) {
  if (ok) return;
  std::fprintf(stderr, "record_reader_fuzz: %s (slot %d)\n", what, index);
  std::abort();
}

// A float comes back as the nearest float to its seven-digit text: within half a unit
// of the seventh digit plus half a float spacing (one spacing here, for slack).
bool closeSingle(float a, float b) {
  const double m = std::fabs(static_cast<double>(a));
  const double ulp = static_cast<double>(std::nextafter(std::fabs(a), INFINITY)) - m;
  return std::fabs(static_cast<double>(a) - b) <= 5e-7 * m + ulp;
}

// A double comes back within half a unit of its fifteenth digit plus half a spacing.
bool sameDouble(double a, double b) { return std::fabs(a - b) <= 5.2e-15 * std::fabs(a) + 5e-324; }

void checkFinite(const Scene& s) {
  const Declares& d = s.settings;
  for (float f : {d.Gravity, d.Atmosphere, d.WallBounce, d.WallFriction, d.Wind, d.DefaultTension,
                  d.MuscleSpeed})
    require(std::isfinite(f), "non-finite setting");
  for (int i = 1; i <= MaxVertices; ++i) {
    const Vertex& v = s.Vertices[i];
    if (v.InUse != kTrue) continue;
    require(std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.MomentX) &&
                std::isfinite(v.MomentY) && std::isfinite(v.MomentC),
            "non-finite vertex value", i);
    require(v.Radius >= 0 && (v.Radius > 0) == (v.HasWheel == kTrue), "wheel and radius", i);
  }
  for (int i = 1; i <= MaxLinks; ++i) {
    const Link& l = s.Links[i];
    if (l.InUse != kTrue) continue;
    require(std::isfinite(l.Leng) && std::isfinite(l.Tens) && std::isfinite(l.pushr) &&
                std::isfinite(l.stren) && std::isfinite(l.lastlen) && std::isfinite(l.HandleX) &&
                std::isfinite(l.HandleY),
            "non-finite link value", i);
  }
}

void checkSame(const Scene& a, const Scene& b) {
  require(a.EditMode == b.EditMode, "mode");
  const Declares &x = a.settings, &y = b.settings;
  // The sliders left these three at what they can hold; their texts are exact.
  require(x.Gravity == y.Gravity && x.Atmosphere == y.Atmosphere && x.Wind == y.Wind,
          "slider settings");
  require(closeSingle(x.WallBounce, y.WallBounce) && closeSingle(x.WallFriction, y.WallFriction) &&
              closeSingle(x.DefaultTension, y.DefaultTension) &&
              closeSingle(x.MuscleSpeed, y.MuscleSpeed),
          "settings");
  // Loaded into an empty scene, the live slots are 1..n in both tables, so the reloaded
  // scene has the same slots and the links the same ends.
  for (int i = 1; i <= MaxVertices; ++i) {
    const Vertex &v = a.Vertices[i], &w = b.Vertices[i];
    require(v.InUse == w.InUse, "vertex slots", i);
    if (v.InUse != kTrue) continue;
    require(closeSingle(v.X, w.X) && closeSingle(v.Y, w.Y), "vertex position", i);
    require(sameDouble(v.MomentX, w.MomentX) && sameDouble(v.MomentY, w.MomentY) &&
                sameDouble(v.MomentC, w.MomentC),
            "vertex momentum", i);
    require(v.Radius == w.Radius && v.HasWheel == w.HasWheel && v.phase == w.phase,
            "vertex whole fields", i);
  }
  for (int i = 1; i <= MaxLinks; ++i) {
    const Link &l = a.Links[i], &m = b.Links[i];
    require(l.InUse == m.InUse, "link slots", i);
    if (l.InUse != kTrue) continue;
    require(l.id1 == m.id1 && l.id2 == m.id2, "link ends", i);
    require(l.pspan == m.pspan && l.timing == m.timing && l.phase == m.phase, "link whole fields",
            i);
    require(closeSingle(l.Leng, m.Leng) && closeSingle(l.Tens, m.Tens) &&
                closeSingle(l.pushr, m.pushr) && closeSingle(l.stren, m.stren) &&
                closeSingle(l.lastlen, m.lastlen),
            "link values", i);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Scene s;
  LoadDocument(s, bytes);
  require(validateScene(s).empty(), "tables unsound after load");
  checkFinite(s);

  const std::string text = SceneText(s);
  require(text.find_first_of("\n\r") == std::string::npos && text.back() == ';',
          "written text is not one line of records");
  Scene t;
  LoadDocument(t, text);
  require(validateScene(t).empty(), "tables unsound after reading the written text");
  checkSame(s, t);
  return 0;
}
