#include "editor/edit_ops.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "core/construct.h"
#include "editor/block_edit.h"

namespace velk {
namespace {

bool selectedLive(const Scene& scene, int i) {
  return scene.doc.Vertices[i].InUse == kTrue && scene.interaction.Selected[i] == kTrue;
}

// After a selection made at once (all, a box, a paste): its last vertex is current, as
// after a click, and whatever gesture was going on (a chain of links, a picked link, a
// drag) ends, so that the next click starts afresh and the panel shows the vertex.
void makeCurrent(Interaction& interaction, int last) {
  DeselectBlock(interaction);  // a selection of vertices holds alone
  interaction.CurrentVertex = static_cast<std::int16_t>(last);
  interaction.CurrentLink = 0;
  interaction.DragState = Idle;
}

// The bounding box of the selection; false when nothing is selected.
struct Box {
  float minX, maxX, minY, maxY;
};
bool selectionBox(const Scene& scene, Box& b) {
  bool any = false;
  for (int i = 1; i <= MaxVertices; ++i) {
    if (!selectedLive(scene, i)) continue;
    const Vertex& v = scene.doc.Vertices[i];
    if (!any) b = {v.X, v.X, v.Y, v.Y};
    b.minX = std::min(b.minX, v.X);
    b.maxX = std::max(b.maxX, v.X);
    b.minY = std::min(b.minY, v.Y);
    b.maxY = std::max(b.maxY, v.Y);
    any = true;
  }
  return any;
}

// An angle in degrees brought into 0..360, as the physics keeps a wheel's heading; never
// -0 or 360 itself.
float wrapDegrees(double a) {
  double r = std::fmod(a, 360.0);
  if (r < 0) r += 360.0;
  const float f = static_cast<float>(r);  // 32-bit heading
  return f >= 360.0f || f == 0.0f ? 0.0f : f;
}

// The mirror image of v about m in each coordinate: 2m - v, with 2m = lo + hi summed in
// 64 bits (exact for floats of like size), so that whole numbers mirror exactly and a
// second flip, whose box is the same, gives them back bit for bit.
float mirror(float v, float lo, float hi) {
  return static_cast<float>(static_cast<double>(lo) + static_cast<double>(hi) -
                            static_cast<double>(v));
}

// A live link of the part between two different live vertices of the part: what a paste
// adds.
bool pastedLink(const Document& part, const Link& l) {
  return l.InUse == kTrue && l.id1 != l.id2 && liveVertex(part, l.id1) && liveVertex(part, l.id2);
}

}  // namespace

int FreeVertexSlots(const Document& doc) {
  int n = 0;
  for (int i = 1; i <= MaxVertices; ++i) n += doc.Vertices[i].InUse != kTrue;
  return n;
}

int FreeLinkSlots(const Document& doc) {
  int n = 0;
  for (int k = 1; k <= MaxLinks; ++k) n += doc.Links[k].InUse != kTrue;
  return n;
}

bool HasSelection(const Scene& scene) {
  for (int i = 1; i <= MaxVertices; ++i)
    if (selectedLive(scene, i)) return true;
  return false;
}

int SelectAll(Scene& scene) {
  int n = 0, last = 0;
  for (int i = 1; i <= MaxVertices; ++i) {
    if (scene.doc.Vertices[i].InUse != kTrue) continue;
    scene.interaction.Selected[i] = kTrue;
    last = i;
    ++n;
  }
  if (n > 0) makeCurrent(scene.interaction, last);
  return n;
}

int SelectInBox(Scene& scene, float x0, float y0, float x1, float y1) {
  const float left = std::min(x0, x1), right = std::max(x0, x1);
  const float bottom = std::min(y0, y1), top = std::max(y0, y1);
  int n = 0, last = 0;
  for (int i = 1; i <= MaxVertices; ++i) {
    const Vertex& v = scene.doc.Vertices[i];
    if (v.InUse != kTrue || v.X < left || v.X > right || v.Y < bottom || v.Y > top) continue;
    scene.interaction.Selected[i] = kTrue;
    last = i;
    ++n;
  }
  if (n > 0) makeCurrent(scene.interaction, last);
  return n;
}

Document CopySelection(const Scene& scene) {
  Document part;
  part.settings = scene.doc.settings;
  part.EditMode = scene.doc.EditMode;
  std::array<std::int16_t, MaxVertices + 1> slotOf{};  // scene slot -> part slot, 0 none
  std::int16_t n = 0;
  for (int i = 1; i <= MaxVertices; ++i) {
    if (!selectedLive(scene, i)) continue;
    part.Vertices[++n] = scene.doc.Vertices[i];
    slotOf[i] = n;
  }
  int m = 0;
  for (int k = 1; k <= MaxLinks; ++k) {
    const Link& l = scene.doc.Links[k];
    if (l.InUse != kTrue || !validIndex(l.id1) || !validIndex(l.id2)) continue;
    if (slotOf[l.id1] == 0 || slotOf[l.id2] == 0) continue;
    Link& c = part.Links[++m];
    c = l;
    c.id1 = slotOf[l.id1];
    c.id2 = slotOf[l.id2];
  }
  part.VertexCount = n;
  if (const int block = SelectedBlock(scene); block >= 0) part.Blocks.add(scene.doc.Blocks[block]);
  return part;
}

PasteOutcome PastePart(Scene& scene, const Document& part, float dx, float dy) {
  PasteOutcome out;
  for (int i = 1; i <= MaxVertices; ++i) out.vertices += part.Vertices[i].InUse == kTrue;
  for (int k = 1; k <= MaxLinks; ++k) out.links += pastedLink(part, part.Links[k]);
  out.freeVertices = FreeVertexSlots(scene.doc);
  out.freeLinks = FreeLinkSlots(scene.doc);
  out.blocks = part.Blocks.size();
  out.freeBlocks = MaxBlocks - scene.doc.Blocks.size();
  if ((out.vertices == 0 && out.blocks == 0) || out.vertices > out.freeVertices ||
      out.links > out.freeLinks || out.blocks > out.freeBlocks)
    return out;

  ClearMultiSelect(scene.interaction);
  std::array<std::int16_t, MaxVertices + 1> slotOf{};  // part slot -> scene slot
  int last = 0;
  for (int i = 1; i <= MaxVertices; ++i) {
    const Vertex& v = part.Vertices[i];
    if (v.InUse != kTrue) continue;
    const std::int16_t radius = v.HasWheel == kTrue ? v.Radius : std::int16_t{0};
    // The offset added in 32 bits, as positions are kept.
    slotOf[i] = PlaceVertex(scene.doc, {.X = v.X + dx,
                                        .Y = v.Y + dy,
                                        .MomentX = v.MomentX,
                                        .MomentY = v.MomentY,
                                        .MomentC = v.MomentC,
                                        .Radius = radius,
                                        .phase = v.phase});
    scene.interaction.Selected[slotOf[i]] = kTrue;
    last = slotOf[i];
  }
  for (int k = 1; k <= MaxLinks; ++k) {
    const Link& l = part.Links[k];
    if (!pastedLink(part, l)) continue;
    const int made = AddLink2(scene.doc, {.id1 = slotOf[l.id1],
                                          .id2 = slotOf[l.id2],
                                          .Leng = l.Leng,
                                          .Tens = l.Tens,
                                          .timing = l.timing,
                                          .pspan = l.pspan,
                                          .stren = l.stren,
                                          .pushr = l.pushr,
                                          .lastlen = l.lastlen,
                                          .phase = l.phase});
    if (made != 0) scene.handles[made] = HandleOf(scene.doc, scene.doc.Links[made]);
  }
  // The blocks moved as the vertices are, in 32 bits.
  for (const Block& b : part.Blocks)
    scene.doc.Blocks.add({.X = b.X + dx, .Y = b.Y + dy, .W = b.W, .H = b.H});
  makeCurrent(scene.interaction, last);
  // A part of blocks alone: its last block becomes the selection.
  if (out.vertices == 0) SelectBlock(scene, scene.doc.Blocks.size() - 1);
  out.pasted = true;
  return out;
}

int DeleteSelection(Scene& scene) {
  if (DeleteSelectedBlock(scene)) return 1;
  int n = 0;
  for (int i = 1; i <= MaxVertices; ++i) {
    if (!selectedLive(scene, i)) continue;
    DeleteVertex(scene.doc, i);
    ++n;
  }
  if (n == 0) return 0;
  ClearMultiSelect(scene.interaction);
  // A chain of links may have lost its last vertex: it ends.
  if (scene.interaction.DragState == Linking) scene.interaction.DragState = Idle;
  return n;
}

void FlipSelection(Scene& scene, FlipAxis axis) {
  Box b;
  if (!selectionBox(scene, b)) return;
  for (int i = 1; i <= MaxVertices; ++i) {
    if (!selectedLive(scene, i)) continue;
    Vertex& v = scene.doc.Vertices[i];
    if (axis == FlipAxis::Horizontal) {
      v.X = mirror(v.X, b.minX, b.maxX);
      v.MomentX = -v.MomentX;
      v.heading = wrapDegrees(-static_cast<double>(v.heading));  // a spoke's left and right swap
    } else {
      v.Y = mirror(v.Y, b.minY, b.maxY);
      v.MomentY = -v.MomentY;
      v.heading = wrapDegrees(180.0 - static_cast<double>(v.heading));  // down and up swap
    }
    v.MomentC = -v.MomentC;  // a mirrored wheel turns the other way
  }
}

void RotateSelection(Scene& scene, double degrees) {
  Box b;
  if (!selectionBox(scene, b)) return;
  const double cx = (static_cast<double>(b.minX) + b.maxX) / 2;
  const double cy = (static_cast<double>(b.minY) + b.maxY) / 2;
  const double a = degrees * std::numbers::pi / 180.0;
  const double c = std::cos(a), sn = std::sin(a);
  for (int i = 1; i <= MaxVertices; ++i) {
    if (!selectedLive(scene, i)) continue;
    Vertex& v = scene.doc.Vertices[i];
    const double x = v.X - cx, y = v.Y - cy;
    // Y grows upwards, so a positive angle turns counter-clockwise on the screen too.
    // Whole pixels (nearest, halves to even), then 32 bits.
    v.X = static_cast<float>(std::nearbyint(cx + x * c - y * sn));
    v.Y = static_cast<float>(std::nearbyint(cy + x * sn + y * c));
    const double mx = v.MomentX, my = v.MomentY;
    v.MomentX = mx * c - my * sn;
    v.MomentY = mx * sn + my * c;
    // A growing heading turns the spokes counter-clockwise on the screen.
    v.heading = wrapDegrees(static_cast<double>(v.heading) + degrees);
  }
}

void NudgeSelection(Scene& scene, float dx, float dy) {
  if (const int block = SelectedBlock(scene); block >= 0) {
    std::vector<Block> next(scene.doc.Blocks.begin(), scene.doc.Blocks.end());
    Block& b = next[static_cast<std::size_t>(block)];
    b.X += dx;
    b.Y += dy;
    if (IsValidBlock(b)) scene.doc.Blocks.assign(std::move(next));
    return;
  }
  for (int i = 1; i <= MaxVertices; ++i) {
    if (!selectedLive(scene, i)) continue;
    scene.doc.Vertices[i].X += dx;
    scene.doc.Vertices[i].Y += dy;
  }
}

float SnapToGrid(float v, float grid) {
  if (!(grid > 0) || !std::isfinite(v)) return v;
  // In 64 bits: v / grid, to the nearest whole number (halves to even), times grid; + 0
  // turns the -0 of a small negative v into 0.
  return static_cast<float>(std::nearbyint(static_cast<double>(v) / grid) * grid + 0.0);
}

}  // namespace velk
