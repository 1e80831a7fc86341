/*
 * Vertices and links live in fixed tables indexed from 1, so a slot result of 0 means nothing was
 * created. Creation fills the lowest slot not marked kTrue, while deletion only clears InUse and
 * leaves the old fields behind; scans must therefore test InUse before trusting a slot. Functions
 * taking a Document leave selection and handles alone, and those taking a Scene build on them or
 * keep that state in step.
 */
#include "core/construct.h"

#include <cmath>

namespace velk {
namespace {

// Freed slots are reused before higher ones: with 1, 2 and 4 live, the result is 3.
int lowestFreeVertex(const Document& doc) {
  for (int i = 1; i <= MaxVertices; ++i)
    if (doc.Vertices[i].InUse != kTrue) return i;
  return 0;
}

int lowestFreeLink(const Document& doc) {
  for (int k = 1; k <= MaxLinks; ++k)
    if (doc.Links[k].InUse != kTrue) return k;
  return 0;
}

}  // namespace

// Neither id is checked here, so callers validate both first, as AddLink does.
float PresentLength(const Document& doc, int id1, int id2) {
  const Vertex& a = doc.Vertices[id1];
  const Vertex& b = doc.Vertices[id2];
  const float dx = b.X - a.X;  // differences in 32 bits
  const float dy = b.Y - a.Y;
  return static_cast<float>(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
}

std::int16_t PlaceVertex(Document& doc, const NewVertexFields& fields) {
  const int i = lowestFreeVertex(doc);
  if (i == 0) return 0;  // full table: nothing is created
  // A reused slot still holds its former vertex's values, so a field not assigned below would
  // carry over.
  Vertex& v = doc.Vertices[i];
  v.InUse = kTrue;
  v.X = fields.X;
  v.Y = fields.Y;
  v.MomentX = fields.MomentX;
  v.MomentY = fields.MomentY;
  v.MomentC = fields.MomentC;
  v.heading = 0;
  // The counter only tells whether the scene has had content; it saturates.
  if (doc.VertexCount < INT16_MAX) ++doc.VertexCount;
  // A negative radius counts as none: -5 stores kFalse and 0.
  if (fields.Radius > 0) {
    v.HasWheel = kTrue;
    v.Radius = fields.Radius;
  } else {
    v.HasWheel = kFalse;
    v.Radius = 0;
  }
  v.phase = fields.phase;
  return static_cast<std::int16_t>(i);
}

std::int16_t AddVertex(Scene& scene, const NewVertexFields& fields) {
  const std::int16_t i = PlaceVertex(scene.doc, fields);
  if (i == 0) return 0;
  scene.interaction.CurrentVertex = i;
  // Earlier selections stay, so the new vertex joins them.
  scene.interaction.Selected[i] = kTrue;
  return i;
}

bool AddLink(Scene& scene, int id1, int id2) {
  if (id1 == id2 || !validIndex(id1) || !validIndex(id2)) return false;
  for (int k = 1; k <= MaxLinks; ++k) {
    const Link& l = scene.doc.Links[k];
    // A freed link keeps its ends; without this test, a deleted 3-7 link would block joining 3 and
    // 7 again.
    if (l.InUse != kTrue) continue;
    if ((l.id1 == id1 && l.id2 == id2) || (l.id1 == id2 && l.id2 == id1)) return false;
  }
  const int k = lowestFreeLink(scene.doc);
  if (k == 0) return false;
  Link& l = scene.doc.Links[k];
  l.id1 = static_cast<std::int16_t>(id1);
  l.id2 = static_cast<std::int16_t>(id2);
  l.Leng = PresentLength(scene.doc, id1, id2);
  l.InUse = kTrue;
  scene.handles[k] = HandleOf(scene.doc, l);
  l.stren = 0;
  l.Tens = scene.doc.settings.DefaultTension;
  l.timing = 180;
  l.pspan = 40;
  l.phase = scene.interaction.CurrentPhase;
  return true;
}

// Unlike AddLink, this accepts a second link between the same ends, takes Leng as given instead of
// measuring it, and places no handle.
std::int16_t AddLink2(Document& doc, const NewLinkFields& fields) {
  const int id1 = fields.id1, id2 = fields.id2;
  if (id1 == id2 || !validIndex(id1) || !validIndex(id2)) return 0;
  // A link to a free slot would join nothing real: refuse it rather than break the tables.
  if (doc.Vertices[id1].InUse != kTrue || doc.Vertices[id2].InUse != kTrue) return 0;
  const int k = lowestFreeLink(doc);
  if (k == 0) return 0;
  Link& l = doc.Links[k];
  l.id1 = static_cast<std::int16_t>(id1);
  l.id2 = static_cast<std::int16_t>(id2);
  l.Leng = fields.Leng;
  l.InUse = kTrue;
  l.Tens = fields.Tens;
  l.pspan = fields.pspan;
  l.pushr = fields.pushr;
  l.stren = fields.stren;
  l.timing = fields.timing;
  l.lastlen = fields.lastlen;
  l.phase = fields.phase;
  return static_cast<std::int16_t>(k);
}

void AddWheel(Document& doc, int vertx, std::int16_t Radius) {
  if (!validIndex(vertx)) return;
  Vertex& v = doc.Vertices[vertx];
  v.HasWheel = kTrue;
  v.Radius = Radius;
  v.heading = 0;
}

// The result is true even when id is out of range and nothing was freed. VertexCount does not go
// down.
bool DeleteVertex(Document& doc, int id) {
  for (int k = 1; k <= MaxLinks; ++k) {
    Link& l = doc.Links[k];
    if (l.id1 == id || l.id2 == id) l.InUse = kFalse;
  }
  if (validIndex(id)) doc.Vertices[id].InUse = kFalse;
  return true;
}

void ClearMultiSelect(Interaction& interaction) {
  for (int i = 1; i <= MaxVertices; ++i) interaction.Selected[i] = kFalse;
  interaction.CurrentVertex = 0;
}

void KeepInteractionValid(Scene& scene) {
  const Document& doc = scene.doc;
  Interaction& interaction = scene.interaction;
  for (int i = 0; i <= MaxVertices; ++i)
    if (!liveVertex(doc, i)) interaction.Selected[i] = kFalse;
  if (!liveVertex(doc, interaction.CurrentVertex)) interaction.CurrentVertex = 0;
  // This must precede the DragState test below, which reads a zeroed CurrentLink as the end of a
  // pick.
  if (!liveLink(doc, interaction.CurrentLink)) interaction.CurrentLink = 0;
  if (!liveVertex(doc, interaction.HoverVertex)) interaction.HoverVertex = 0;
  if (!liveLink(doc, interaction.HoverLink)) interaction.HoverLink = 0;
  // A picked link that is still live stays picked; any other gesture ends.
  if (!(interaction.DragState == LinkPicked && interaction.CurrentLink != 0))
    interaction.DragState = Idle;
  interaction.DragVertex = 0;
  interaction.HeldVertex = 0;
  // With three blocks, 0 to 2 survive and 3 becomes -1.
  if (interaction.SelectedBlock >= doc.Blocks.size()) interaction.SelectedBlock = -1;
  interaction.blockDrag = {};
}

// A flag left on a freed vertex is not counted: with 2, 5 and 9 flagged and 5 freed, the result is
// 2.
std::int16_t HowManySelected(const Scene& scene) {
  std::int16_t n = 0;
  for (int i = 1; i <= MaxVertices; ++i)
    if (scene.interaction.Selected[i] == kTrue && scene.doc.Vertices[i].InUse == kTrue) ++n;
  return n;
}

void ToggleSelection(Interaction& interaction, int applies) {
  if (!validIndex(applies)) return;
  Flag& f = interaction.Selected[applies];
  // The complement toggles correctly only while kTrue and kFalse are bitwise complements and the
  // flag holds one of them.
  f = static_cast<Flag>(~f);
}

}  // namespace velk
