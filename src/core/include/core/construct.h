// The scene's editing primitives: add vertices, links and wheels, delete vertices
// with their links, and the multi-selection helpers.
#pragma once

#include <cstdint>

#include "core/model.h"

namespace velk {

// The fields a new vertex starts with, in the order of Vertex (designated initialisers
// keep the declaration order): AddVertex(scene, {.X = 100, .Y = 50, .Radius = 25}).
struct NewVertexFields {
  float X = 0;
  float Y = 0;
  double MomentX = 0;
  double MomentY = 0;
  double MomentC = 0;
  std::int16_t Radius = 0;  // above 0 gives the vertex a wheel
  std::uint8_t phase = 1;   // the editor's first phase
};

// Creates a vertex in the lowest free slot, its wheel at angle 0, and counts it in
// VertexCount. Returns the slot, or 0 when all 200 slots are live (then nothing changes).
// The document's part of AddVertex, as a file load makes vertices.
std::int16_t PlaceVertex(Document& doc, const NewVertexFields& fields);

// PlaceVertex, and the new vertex becomes selected and current.
std::int16_t AddVertex(Scene& scene, const NewVertexFields& fields);

// Joins two vertices with a relaxed link carrying the editor's defaults and places its
// handle. Refuses (returns false) a self-link, a duplicate in either order, ends outside
// 1..200 and a full table.
bool AddLink(Scene& scene, int id1, int id2);

// The fields of a link made as given, in the order of Link.
struct NewLinkFields {
  int id1 = 0;  // the two end vertices
  int id2 = 0;
  float Leng = 0;
  float Tens = 0;
  std::int16_t timing = 0;
  std::int16_t pspan = 0;
  float stren = 0;
  float pushr = 0;
  float lastlen = 0;
  std::uint8_t phase = 1;  // the editor's first phase
};

// Creates a link with exactly the given fields, as a file load or a paste makes links.
// Returns its slot, or 0 for a refusal: a self-link, ends outside 1..200, an end that is
// a free vertex slot, or a full table.
std::int16_t AddLink2(Document& doc, const NewLinkFields& fields);

void AddWheel(Document& doc, int vertx, std::int16_t Radius);

// Frees the vertex and every link slot that names it at either end.
bool DeleteVertex(Document& doc, int id);

void ClearMultiSelect(Interaction& interaction);
// After the document was replaced underneath the window (undo, redo, a restarted run):
// selection flags, the current vertex and link, the hovered objects and the vertices of
// a gesture that no longer name live objects are cleared, and a gesture in progress ends.
void KeepInteractionValid(Scene& scene);
std::int16_t HowManySelected(const Scene& scene);
void ToggleSelection(Interaction& interaction, int applies);

// The present distance between a link's two ends: differences in 32 bits, squares,
// sum and root in 64 bits, stored as 32 bits.
float PresentLength(const Document& doc, int id1, int id2);

}  // namespace velk
