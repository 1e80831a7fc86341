// Builds the records of a scene by field name, for tests and benchmarks:
//   VertexAt(s, 3, {.X = 200, .Y = 100, .MomentX = 1.5, .Radius = 12});
//   LinkAt(s, 5, {.id1 = 1, .id2 = 2, .Leng = 100, .Tens = 0.5f, .stren = 30});
//   const int a = NextVertex(s, {.X = 100, .Y = 50});  // the lowest free slot
// Each call replaces the whole record: the named fields, the defaults below for the others,
// InUse set. Nothing else changes: no selection, no current object, no VertexCount.
#pragma once

#include <cstdint>

#include "core/model.h"

namespace velk {

// The settable fields of a vertex, in the order of Vertex (designated initialisers keep
// the declaration order). Whole numbers are int, so callers need no casts.
struct VertexFields {
  float X = 0;
  float Y = 0;
  double MomentX = 0;
  double MomentY = 0;
  double MomentC = 0;
  int Radius = 0;  // stored as 16 bits; a stored radius above 0 gives the vertex a wheel
  float heading = 0;
  int phase = 1;  // the editor's first phase, as PlaceVertex gives by default
};

// The settable fields of a link, in the order of Link.
struct LinkFields {
  int id1 = 0;
  int id2 = 0;
  float Leng = 0;
  float Tens = 0;
  int timing = 180;  // the muscle timing and half-width the editor gives a new link
  int pspan = 40;
  float stren = 0;
  float pushr = 0;
  float lastlen = 0;
  int phase = 0;  // as in an empty record
};

// Slot i (0..200; out of range throws) becomes the live vertex f; returns it.
inline Vertex& VertexAt(Document& doc, int i, const VertexFields& f) {
  const auto radius = static_cast<std::int16_t>(f.Radius);
  return doc.Vertices.at(i) = Vertex{.InUse = kTrue,
                                     .X = f.X,
                                     .Y = f.Y,
                                     .MomentX = f.MomentX,
                                     .MomentY = f.MomentY,
                                     .MomentC = f.MomentC,
                                     .Radius = radius,
                                     .HasWheel = toFlag(radius > 0),
                                     .heading = f.heading,
                                     .phase = static_cast<std::uint8_t>(f.phase)};
}

// Slot k (0..200; out of range throws) becomes the live link f; returns it.
inline Link& LinkAt(Document& doc, int k, const LinkFields& f) {
  return doc.Links.at(k) = Link{.InUse = kTrue,
                                .id1 = static_cast<std::int16_t>(f.id1),
                                .id2 = static_cast<std::int16_t>(f.id2),
                                .Leng = f.Leng,
                                .Tens = f.Tens,
                                .timing = static_cast<std::int16_t>(f.timing),
                                .pspan = static_cast<std::int16_t>(f.pspan),
                                .stren = f.stren,
                                .pushr = f.pushr,
                                .lastlen = f.lastlen,
                                .phase = static_cast<std::uint8_t>(f.phase)};
}

// VertexAt in the lowest slot not in use. Returns that slot, or 0 (changing nothing) when
// all 200 are live.
inline int NextVertex(Document& doc, const VertexFields& f) {
  for (int i = 1; i <= MaxVertices; ++i)
    if (doc.Vertices[i].InUse != kTrue) {
      VertexAt(doc, i, f);
      return i;
    }
  return 0;
}

// LinkAt in the lowest slot not in use. Returns that slot, or 0 (changing nothing) when all
// 200 are live.
inline int NextLink(Document& doc, const LinkFields& f) {
  for (int k = 1; k <= MaxLinks; ++k)
    if (doc.Links[k].InUse != kTrue) {
      LinkAt(doc, k, f);
      return k;
    }
  return 0;
}

}  // namespace velk
