// The scene's editing primitives: add vertices, links and wheels, delete vertices
// with their links, and the multi-selection helpers.
#pragma once

#include <cstdint>

#include "core/model.h"

namespace velk {

// Creates a vertex in the lowest free slot and counts it in VertexCount. A radius above
// 0 gives it a wheel. Returns the slot, or 0 when all 200 slots are live (then nothing
// changes). The document's part of AddVertex, as a file load makes vertices.
std::int16_t PlaceVertex(Document& doc, float X, float Y, double MomentX, double MomentY,
                         std::int16_t Radius, double MomentC, std::uint8_t phase = 1);

// PlaceVertex, and the new vertex becomes selected and current.
std::int16_t AddVertex(Scene& scene, float X, float Y, double MomentX, double MomentY,
                       std::int16_t Radius, double MomentC, std::uint8_t phase = 1);

// Joins two vertices with a relaxed link carrying the editor's defaults and places its
// handle. Refuses (returns false) a self-link, a duplicate in either order, ends outside
// 1..200 and a full table.
bool AddLink(Scene& scene, int id1, int id2);

// Creates a link with exactly the given fields. Returns its slot, or 0 for a refusal: a
// self-link, ends outside 1..200, an end that is a free vertex slot, or a full table.
std::int16_t AddLink2(Document& doc, int id1, int id2, float Leng, float Tens, std::int16_t pspan,
                      float pushr, float stren, float lastlen, std::int16_t timing,
                      std::uint8_t phase);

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
