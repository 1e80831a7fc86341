// The checks that the fuzz targets share: a failed check names its target and the slot,
// and aborts; the tables of a document loaded into an empty one must be sound.
//
// The checks carry no coverage instrumentation, so that libFuzzer is steered by the code
// under test alone and the checks cost little beside it. Each target defines
// VELK_FUZZ_TARGET, its name, before including this header.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/model.h"
#include "core/validate.h"

#ifndef VELK_FUZZ_TARGET
#error "VELK_FUZZ_TARGET: the name of the fuzz target"
#endif

// The checks steer nothing: their branches would only add coverage noise and cost.
#define VELK_FUZZ_CHECK __attribute__((no_sanitize("coverage")))

namespace velk::fuzz {

// slot: the table slot the check is about, if any.
VELK_FUZZ_CHECK inline void require(bool ok, const char* what, int slot = -1) {
  if (ok) return;
  if (slot >= 0)
    std::fprintf(stderr, "%s: %s (slot %d)\n", VELK_FUZZ_TARGET, what, slot);
  else
    std::fprintf(stderr, "%s: %s\n", VELK_FUZZ_TARGET, what);
  std::abort();
}

VELK_FUZZ_CHECK inline bool isFlag(Flag f) { return f == kTrue || f == kFalse; }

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

// The tables of a document loaded into an empty one: validateDocument finds no fault
// (every link end a live vertex other than the other end, every flag -1 or 0), the live
// slots are 1..n of each table (the loader fills them in order and frees none), and the
// live objects and the settings hold finite values only.
VELK_FUZZ_CHECK inline Live checkTables(const Document& doc) {
  if (const std::string fault = validateDocument(doc); !fault.empty())
    require(false, fault.c_str());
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
    require(std::isfinite(l.Leng) && std::isfinite(l.Tens) && std::isfinite(l.pushr) &&
                std::isfinite(l.stren) && std::isfinite(l.lastlen),
            "non-finite link value", i);
    // The handle, (end1 - end2) / 2 + end2 in floats, lies between the ends: finite unless
    // the ends lie further apart than the float range, where the difference overflows.
    const Vertex &a = doc.Vertices[l.id1], &b = doc.Vertices[l.id2];
    const LinkHandle h = HandleOf(doc, l);
    require((std::isfinite(h.X) || !std::isfinite(a.X - b.X)) &&
                (std::isfinite(h.Y) || !std::isfinite(a.Y - b.Y)),
            "non-finite link handle", i);
  }
  return n;
}

}  // namespace velk::fuzz
