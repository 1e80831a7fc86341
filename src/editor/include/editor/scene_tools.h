// What the window adds around the scene's mouse and key handling of editor/mouse.h: box
// selection by a Shift-drag from empty space, Snap to Grid, the blocks (editor/block_edit.h)
// and the keys Escape (ends a chain as a right click does), Space (Pause in Simulate mode)
// and the arrows (nudge the selection in Construct mode). Without a Shift-drag, with the
// grid off and without blocks or Draw Blocks, every event reaches the handlers of
// editor/mouse.h exactly as they are.
#pragma once

#include "core/model.h"
#include "editor/mouse.h"

namespace velk {

// Spacing of the Snap to Grid points, pixels in model (world) coordinates, whatever the
// camera.
inline constexpr float kGridSpacing = 10.0f;

// The selection rectangle of a Shift-drag, in model coordinates (Y up): the world points
// the mouse showed through the camera.
struct SelectionBox {
  bool active = false;   // the left button went down with Shift on empty space
  bool dragged = false;  // the mouse moved away from where it went down
  float x0 = 0, y0 = 0;  // where it went down
  float x1 = 0, y1 = 0;  // where the mouse is
};

struct SceneTools {
  float grid = 0;  // spacing of the snap points in Construct mode; 0 = off
  SelectionBox box;
  bool drawBlocks = false;  // Mode > Draw Blocks: a drag from empty space draws a block
  // The name of the step the last release's block drag made (BlockRelease), or nullptr.
  const char* blockStep = nullptr;
};

// Main_MouseMove; while a box is drawn it follows the mouse, and in Construct mode a dragged
// vertex lands on the nearest grid point. Positions go through screen as there.
void SceneMouseMove(Scene& scene, SceneTools& tools, const MouseEvent& event,
                    const ScreenTransform& screen);
// Main_MouseDown, except that a left press with Shift alone on empty space in Construct mode
// starts a box (and changes nothing else), that in Construct mode a new vertex lands on
// the grid point nearest to the world point under the mouse, and that a press the blocks
// take (BlockPress) reaches no handler of editor/mouse.h.
bool SceneMouseDown(Scene& scene, SceneTools& tools, const MouseEvent& event,
                    const ScreenTransform& screen);
// Main_MouseUp; a box that was dragged selects the vertices inside it (in Construct mode),
// and a block drag ends (its step's name in tools.blockStep).
void SceneMouseUp(Scene& scene, SceneTools& tools, const MouseEvent& event);

// Escape: what a right click at the last mouse position does, in either mode; a box being
// drawn is dropped, and the block selection with a block drag going on.
void SceneEscape(Scene& scene, SceneTools& tools, const ScreenTransform& screen);

// The arrow keys in Construct mode: the selection (or the selected block) moves by 1
// pixel, 10 with Shift. Returns
// whether the key was one of them (in Simulate mode none is).
enum class Arrow { Left, Right, Up, Down };
bool SceneArrow(Scene& scene, Arrow a, bool shift);

}  // namespace velk
