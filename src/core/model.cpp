/*
 * Compares two documents field by field, derives the walls from the size of a view, and places the
 * link handles from the vertex positions. The comparison runs through one helper per record type,
 * all built on a single field test. Handles are not updated when vertices move, so the whole table
 * has to be refreshed after a move. Nothing here keeps state of its own.
 */
#include "core/model.h"

#include <bit>
#include <cmath>

namespace velk {
namespace {

// Same bits: a NaN equals itself and 0 differs from -0, so "unchanged" means exactly that.
template <typename T>
bool same(T a, T b) {
  if constexpr (std::is_floating_point_v<T>) {
    using Bits = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
    // bit_cast needs equal sizes, hence the integer type picked by the width of T.
    return std::bit_cast<Bits>(a) == std::bit_cast<Bits>(b);
  } else {
    return a == b;
  }
}

// A field added to Vertex must be added here too, or documents differing only in it compare equal.
bool sameVertex(const Vertex& a, const Vertex& b) {
  return same(a.Released, b.Released) && same(a.InUse, b.InUse) && same(a.X, b.X) &&
         same(a.Y, b.Y) && same(a.MomentX, b.MomentX) && same(a.MomentY, b.MomentY) &&
         same(a.MomentC, b.MomentC) && same(a.Radius, b.Radius) && same(a.HasWheel, b.HasWheel) &&
         same(a.heading, b.heading) && same(a.phase, b.phase);
}

bool sameLink(const Link& a, const Link& b) {
  return same(a.InUse, b.InUse) && same(a.id1, b.id1) && same(a.id2, b.id2) &&
         same(a.Leng, b.Leng) && same(a.Tens, b.Tens) && same(a.timing, b.timing) &&
         same(a.pspan, b.pspan) && same(a.stren, b.stren) && same(a.pushr, b.pushr) &&
         same(a.lastlen, b.lastlen) && same(a.phase, b.phase);
}

bool sameSettings(const PhysicsSettings& a, const PhysicsSettings& b) {
  return same(a.Gravity, b.Gravity) && same(a.Atmosphere, b.Atmosphere) &&
         same(a.WallBounce, b.WallBounce) && same(a.WallFriction, b.WallFriction) &&
         same(a.Wind, b.Wind) && same(a.DefaultTension, b.DefaultTension) &&
         same(a.MuscleSpeed, b.MuscleSpeed);
}

}  // namespace

bool operator==(const Document& a, const Document& b) {
  if (a.EditMode != b.EditMode || a.SideWalls != b.SideWalls || a.CyclePos != b.CyclePos ||
      a.LastWallHit != b.LastWallHit || a.VertexCount != b.VertexCount ||
      !sameSettings(a.settings, b.settings) || !(a.Blocks == b.Blocks))
    return false;
  // Free slots and slot 0 count as well, so leftover values in an unused slot make two documents
  // unequal.
  for (int i = 0; i <= MaxVertices; ++i)
    if (!sameVertex(a.Vertices[i], b.Vertices[i])) return false;
  for (int k = 0; k <= MaxLinks; ++k)
    if (!sameLink(a.Links[k], b.Links[k])) return false;
  return true;
}

void SetViewGeometry(View& view, double width, double height) {
  // Sizes are rounded to whole pixels, halves to even.
  view.ViewWidth = static_cast<std::int16_t>(std::nearbyint(width));
  view.ViewHeight = static_cast<std::int16_t>(std::nearbyint(height));
  // Taken from the rounded size: a width of 640.5 gives 640 and a wall at 637.
  view.RightWall = static_cast<float>(view.ViewWidth - 3);
  view.Ceiling = static_cast<float>(view.ViewHeight - 6);
}

LinkHandle HandleOf(const Document& doc, const Link& link) {
  auto end = [&doc](int id) -> const Vertex& {
    // Keeps a stray link end from indexing outside the table.
    return doc.Vertices[(id >= 0 && id <= MaxVertices) ? id : 0];
  };
  const Vertex& a = end(link.id1);
  const Vertex& b = end(link.id2);
  // Midpoint (end1 - end2) / 2 + end2, each operation in 32-bit floats.
  return {(a.X - b.X) / 2.0f + b.X, (a.Y - b.Y) / 2.0f + b.Y};
}

void UpdateLinkHandles(const Document& doc, LinkHandles& handles) {
  for (int i = 1; i <= MaxLinks; ++i) handles[i] = HandleOf(doc, doc.Links[i]);
}

}  // namespace velk
