// Editing the multi-selection as a whole: select all or by a box, copy the selected part
// into a document of its own and paste such a part, delete, flip, rotate and nudge it.
// The selection is every live vertex whose Selected flag is set.
#pragma once

#include "core/model.h"

namespace velk {

// Offset of a pasted part from where it was copied, pixels: right and up.
inline constexpr float kPasteOffset = 20.0f;
// The offset of the n-th paste of one clipboard (n from 1): n steps of kPasteOffset, so
// that repeated pastes step along as Duplicate does instead of landing on each other.
inline constexpr float PasteOffset(int n) { return static_cast<float>(n) * kPasteOffset; }
// Angle of one Rotate Left or Rotate Right, degrees.
inline constexpr double kRotateStep = 15.0;

// How many vertex or link slots are free.
int FreeVertexSlots(const Document& doc);
int FreeLinkSlots(const Document& doc);

// True when at least one live vertex is selected.
bool HasSelection(const Scene& scene);

// Selects every live vertex; the last one becomes current and the gesture going on ends,
// as after a paste. Returns how many.
int SelectAll(Scene& scene);

// Selects every live vertex inside the box from (x0, y0) to (x1, y1) in model coordinates,
// edges included, keeping the vertices already selected; the last one inside becomes
// current as after Select All. Returns how many lie inside.
int SelectInBox(Scene& scene, float x0, float y0, float x1, float y1);

// The selected vertices, in slot order, in slots 1..n of a document of their own, with
// every live link whose two ends are both selected, the selected block (editor/
// block_edit.h), the scene's settings and its mode.
Document CopySelection(const Scene& scene);

// What a paste did, or why it did nothing.
struct PasteOutcome {
  bool pasted = false;
  int vertices = 0, links = 0;          // what the part holds
  int freeVertices = 0, freeLinks = 0;  // the scene's free slots before the paste
  int blocks = 0, freeBlocks = 0;       // the part's blocks, and the scene's room for more
};

// Adds the live vertices of part to the scene, moved by (dx, dy), with every live link of
// part between two of them, keeping all their fields (the wheel's angle starts at 0), and
// part's blocks after the scene's, moved likewise.
// The pasted vertices become the selection and the last of them the current vertex (a
// part of blocks alone: its last block becomes the selected block);
// whatever gesture was going on (a chain of links, a picked link, a drag) ends. When the part holds
// more vertices, links or blocks than the scene has room for, or nothing, nothing changes.
PasteOutcome PastePart(Scene& scene, const Document& part, float dx, float dy);

// Frees the selected vertices with every link that touches them, or deletes the selected
// block; no selection remains. Returns how many vertices or blocks went.
int DeleteSelection(Scene& scene);

enum class FlipAxis { Horizontal, Vertical };

// Mirrors the selection about the centre of its bounding box, its motion with it (the
// momentum across the axis, the wheel's spin and angle). Rest lengths are kept: a
// mirror changes no distance within the selection.
void FlipSelection(Scene& scene, FlipAxis axis);

// Turns the selection by degrees (counter-clockwise on the screen when positive) about the
// centre of its bounding box, its momentum and wheel angles with it. Positions are rounded
// to whole pixels, as the editor places them. Rest lengths are kept.
void RotateSelection(Scene& scene, double degrees);

// Moves the selection, or the selected block, by (dx, dy) pixels, up positive.
void NudgeSelection(Scene& scene, float dx, float dy);

// The nearest multiple of grid to v, halves to even; v itself when grid is not positive.
float SnapToGrid(float v, float grid);

}  // namespace velk
