// Editing the blocks of a scene with the mouse in Construct mode: drawing a block by a
// drag (Mode > Draw Blocks), selecting one by a click, moving it by a drag of its inside,
// resizing it by a drag of a corner, and deleting it. A selected block and a selection of
// vertices never hold at once: selecting the one drops the other.
#pragma once

#include "core/camera.h"
#include "core/model.h"
#include "editor/mouse.h"

namespace velk {

// The smallest width and height of a block drawn or resized here, world pixels.
inline constexpr float kMinBlockSize = 1.0f;

// The selected block's index, or -1: none is selected, the index names no block, or the
// scene is in Simulate mode.
int SelectedBlock(const Scene& scene);
// Selects the block alone: the vertex selection, a chain of clicks and a picked link end.
void SelectBlock(Scene& scene, int index);
// No block selected and no block drag going on.
void DeselectBlock(Interaction& interaction);

// The topmost block (the last in file order) whose rectangle holds (x, y), edges
// included, in world coordinates; -1 for none.
int BlockUnder(const BlockList& blocks, float x, float y);
// The corner of the block whose square hit box of half-side r holds (x, y) (strictly, as
// a vertex's), tested lower left, lower right, upper left, upper right; -1 for none.
int CornerUnder(const Block& block, float x, float y, float r);

// The block between two world points: its lower-left corner at the smaller coordinates;
// W and H are 0 when the points are less than kMinBlockSize apart in that direction.
Block BlockBetween(float x0, float y0, float x1, float y1);
// The block with the corner dragged to (x, y) and the opposite corner where it was: a
// width or height never below kMinBlockSize; the block as it was when (x, y) is not
// finite.
Block ResizedBlock(const Block& block, int corner, float x, float y);

// What a press at the world point (x, y) grabs with hit boxes of half-side r: the selected
// block's corners first, then each block from the topmost down, a corner before its
// inside. Moving, or Resizing with the corner; None (index -1) for no block.
struct BlockTarget {
  BlockDragKind kind = BlockDragKind::None;
  int index = -1;
  int corner = 0;
};
BlockTarget BlockTargetAt(const Scene& scene, float x, float y, float r);

// A left press in Construct mode that the blocks take, at the mouse's world point through
// screen; grid is the Snap to Grid spacing (0 = off). Vertices and link handles (the hover
// state of the last move) win; then BlockTargetAt (also while a chain of clicks is drawn,
// which ends); then, with drawing on, empty space starts a new block. Returns whether the press was
// taken (the handlers of editor/mouse.h must then not see it); a press not taken drops the block
// selection.
bool BlockPress(Scene& scene, const MouseEvent& event, const ScreenTransform& screen, bool drawing,
                float grid);
// A move while a block drag goes on: the new block's far corner goes to the mouse, the
// moved block's lower-left corner and the dragged corner move as the mouse has moved
// since the press (each on the grid when grid > 0).
void BlockMouseMove(Scene& scene, const MouseEvent& event, const ScreenTransform& screen,
                    float grid);
// The release of a block drag: a drawn block of at least kMinBlockSize each way is added
// and selected. Returns the name of the step the drag makes ("Draw Block", "Move Block",
// "Resize Block"), or nullptr when no block drag ended.
const char* BlockRelease(Scene& scene, const MouseEvent& event);

// Deletes the selected block; false when none is selected.
bool DeleteSelectedBlock(Scene& scene);

}  // namespace velk
