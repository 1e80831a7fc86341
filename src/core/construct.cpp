#include "core/construct.h"

#include <cmath>

namespace velk {
namespace {

int lowestFreeVertex(const Document& s) {
  for (int i = 1; i <= MaxVertices; ++i)
    if (s.Vertices[i].InUse != kTrue) return i;
  return 0;
}

int lowestFreeLink(const Document& s) {
  for (int k = 1; k <= MaxLinks; ++k)
    if (s.Links[k].InUse != kTrue) return k;
  return 0;
}

// Handle at the midpoint: end2 + (end1 - end2) / 2, in 32-bit floats.
void placeHandle(const Document& s, Link& l) {
  const Vertex& a = s.Vertices[l.id1];
  const Vertex& b = s.Vertices[l.id2];
  l.HandleX = b.X + (a.X - b.X) / 2.0f;
  l.HandleY = b.Y + (a.Y - b.Y) / 2.0f;
}

}  // namespace

float PresentLength(const Document& s, int id1, int id2) {
  const Vertex& a = s.Vertices[id1];
  const Vertex& b = s.Vertices[id2];
  const float dx = b.X - a.X;  // differences in 32 bits
  const float dy = b.Y - a.Y;
  return static_cast<float>(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
}

std::int16_t PlaceVertex(Document& s, float X, float Y, double MomentX, double MomentY,
                         std::int16_t Radius, double MomentC, std::uint8_t phase) {
  const int i = lowestFreeVertex(s);
  if (i == 0) return 0;  // full table: nothing is created
  Vertex& v = s.Vertices[i];
  v.InUse = kTrue;
  v.X = X;
  v.Y = Y;
  v.MomentX = MomentX;
  v.MomentY = MomentY;
  v.MomentC = MomentC;
  v.heading = 0;
  // The counter only tells whether the scene has had content; it saturates.
  if (s.VertexCount < INT16_MAX) ++s.VertexCount;
  if (Radius > 0) {
    v.HasWheel = kTrue;
    v.Radius = Radius;
  } else {
    v.HasWheel = kFalse;
    v.Radius = 0;
  }
  v.phase = phase;
  return static_cast<std::int16_t>(i);
}

std::int16_t AddVertex(Scene& s, float X, float Y, double MomentX, double MomentY,
                       std::int16_t Radius, double MomentC, std::uint8_t phase) {
  const std::int16_t i = PlaceVertex(s, X, Y, MomentX, MomentY, Radius, MomentC, phase);
  if (i == 0) return 0;
  s.CurrentVertex = i;
  s.Selected[i] = kTrue;
  return i;
}

bool AddLink(Scene& s, int id1, int id2) {
  if (id1 == id2 || !validIndex(id1) || !validIndex(id2)) return false;
  for (int k = 1; k <= MaxLinks; ++k) {
    const Link& l = s.Links[k];
    if (l.InUse != kTrue) continue;
    if ((l.id1 == id1 && l.id2 == id2) || (l.id1 == id2 && l.id2 == id1)) return false;
  }
  const int k = lowestFreeLink(s);
  if (k == 0) return false;
  Link& l = s.Links[k];
  l.id1 = static_cast<std::int16_t>(id1);
  l.id2 = static_cast<std::int16_t>(id2);
  l.Leng = PresentLength(s, id1, id2);
  l.InUse = kTrue;
  placeHandle(s, l);
  l.stren = 0;
  l.Tens = s.settings.DefaultTension;
  l.timing = 180;
  l.pspan = 40;
  l.phase = s.CurrentPhase;
  return true;
}

bool AddLink2(Document& s, int id1, int id2, float Leng, float Tens, std::int16_t pspan,
              float pushr, float stren, float lastlen, std::int16_t timing, std::uint8_t phase) {
  if (id1 == id2 || !validIndex(id1) || !validIndex(id2)) return false;
  // A link to a free slot would join nothing real: refuse it rather than break the tables.
  if (s.Vertices[id1].InUse != kTrue || s.Vertices[id2].InUse != kTrue) return false;
  const int k = lowestFreeLink(s);
  if (k == 0) return false;
  Link& l = s.Links[k];
  l.id1 = static_cast<std::int16_t>(id1);
  l.id2 = static_cast<std::int16_t>(id2);
  l.Leng = Leng;
  l.InUse = kTrue;
  l.Tens = Tens;
  placeHandle(s, l);
  l.pspan = pspan;
  l.pushr = pushr;
  l.stren = stren;
  l.timing = timing;
  l.lastlen = lastlen;
  l.phase = phase;
  return true;
}

void AddWheel(Document& s, int vertx, std::int16_t Radius) {
  if (!validIndex(vertx)) return;
  Vertex& v = s.Vertices[vertx];
  v.HasWheel = kTrue;
  v.Radius = Radius;
  v.heading = 0;
}

bool DeleteVertex(Document& s, int id) {
  for (int k = 1; k <= MaxLinks; ++k) {
    Link& l = s.Links[k];
    if (l.id1 == id || l.id2 == id) l.InUse = kFalse;
  }
  if (validIndex(id)) s.Vertices[id].InUse = kFalse;
  return true;
}

void ClearMultiSelect(Interaction& s) {
  for (int i = 1; i <= MaxVertices; ++i) s.Selected[i] = kFalse;
  s.CurrentVertex = 0;
}

void KeepInteractionValid(Scene& s) {
  for (int i = 0; i <= MaxVertices; ++i)
    if (!liveVertex(s, i)) s.Selected[i] = kFalse;
  if (!liveVertex(s, s.CurrentVertex)) s.CurrentVertex = 0;
  if (!liveLink(s, s.CurrentLink)) s.CurrentLink = 0;
  if (!liveVertex(s, s.HoverVertex)) s.HoverVertex = 0;
  if (!liveLink(s, s.HoverLink)) s.HoverLink = 0;
  // A picked link that is still live stays picked; any other gesture ends.
  if (!(s.DragState == LinkPicked && s.CurrentLink != 0)) s.DragState = Idle;
  s.DragVertex = 0;
  s.HeldVertex = 0;
}

std::int16_t HowManySelected(const Scene& s) {
  std::int16_t n = 0;
  for (int i = 1; i <= MaxVertices; ++i)
    if (s.Selected[i] == kTrue && s.Vertices[i].InUse == kTrue) ++n;
  return n;
}

void ToggleSelction(Interaction& s, int applies) {
  if (!validIndex(applies)) return;
  Flag& f = s.Selected[applies];
  f = static_cast<Flag>(~f);
}

}  // namespace velk
