#include "editor/scene_tools.h"

#include "editor/block_edit.h"
#include "editor/edit_ops.h"

namespace velk {
namespace {

bool snaps(const Document& doc, const SceneTools& tools) {
  return tools.grid > 0 && doc.EditMode == ConstructMode;
}

// What a press lands on, as Main_MouseDown sees it: the hover state of the last move,
// live objects only, a handle winning over a vertex.
bool onEmptySpace(const Scene& scene) {
  const bool vertex = liveVertex(scene.doc, scene.interaction.HoverVertex);
  const bool handle = liveLink(scene.doc, scene.interaction.HoverLink);
  return !vertex && !handle;
}

}  // namespace

void SceneMouseMove(Scene& scene, SceneTools& tools, const MouseEvent& event,
                    const ScreenTransform& screen) {
  Main_MouseMove(scene, event, screen);
  BlockMouseMove(scene, event, screen, tools.grid);
  const float mx = screen.worldX(event.x), my = screen.worldY(event.y);
  if (tools.box.active) {
    tools.box.x1 = mx;
    tools.box.y1 = my;
    if (mx != tools.box.x0 || my != tools.box.y0) tools.box.dragged = true;
  }
  // Main_MouseMove put the dragged vertex under the mouse; it goes on to the grid point.
  const Interaction& interaction = scene.interaction;
  if (snaps(scene.doc, tools) && interaction.DragState == Dragging &&
      validIndex(interaction.DragVertex)) {
    Vertex& v = scene.doc.Vertices[interaction.DragVertex];
    v.X = SnapToGrid(mx, tools.grid);
    v.Y = SnapToGrid(my, tools.grid);
  }
}

bool SceneMouseDown(Scene& scene, SceneTools& tools, const MouseEvent& event,
                    const ScreenTransform& screen) {
  tools.box = {};  // any press ends a box still open (its release was lost)
  if (BlockPress(scene, event, screen, tools.drawBlocks, tools.grid)) return false;
  if (event.button == LeftButton && event.shift == ShiftBit &&
      scene.doc.EditMode == ConstructMode && onEmptySpace(scene)) {
    // A Shift-click on empty space changes nothing; dragged, it draws a box.
    const float mx = screen.worldX(event.x), my = screen.worldY(event.y);
    tools.box = {.active = true, .dragged = false, .x0 = mx, .y0 = my, .x1 = mx, .y1 = my};
    return false;
  }
  float mx = screen.worldX(event.x), my = screen.worldY(event.y);
  if (snaps(scene.doc, tools)) {
    // Only a new vertex uses the press position: it goes to the nearest grid point.
    mx = SnapToGrid(mx, tools.grid);
    my = SnapToGrid(my, tools.grid);
  }
  return Main_MouseDownAt(scene, event, mx, my);
}

void SceneMouseUp(Scene& scene, SceneTools& tools, const MouseEvent& event) {
  if (tools.box.active && event.button == LeftButton) {
    if (tools.box.dragged && scene.doc.EditMode == ConstructMode)
      SelectInBox(scene, tools.box.x0, tools.box.y0, tools.box.x1, tools.box.y1);
    tools.box = {};
  }
  tools.blockStep = BlockRelease(scene, event);
  Main_MouseUp(scene, event);
}

void SceneEscape(Scene& scene, SceneTools& tools, const ScreenTransform& screen) {
  tools.box = {};
  DeselectBlock(scene.interaction);
  const MouseEvent rightClick{.button = RightButton,
                              .shift = 0,
                              .x = scene.interaction.MouseX,
                              .y = scene.interaction.MouseY};
  Main_MouseDown(scene, rightClick, screen);
  Main_MouseUp(scene, rightClick);
}

bool SceneArrow(Scene& scene, Arrow a, bool shift) {
  if (scene.doc.EditMode != ConstructMode) return false;
  const float d = shift ? 10.0f : 1.0f;
  switch (a) {
    case Arrow::Left:
      NudgeSelection(scene, -d, 0);
      break;
    case Arrow::Right:
      NudgeSelection(scene, d, 0);
      break;
    case Arrow::Up:
      NudgeSelection(scene, 0, d);  // model Y grows upwards
      break;
    case Arrow::Down:
      NudgeSelection(scene, 0, -d);
      break;
  }
  return true;
}

}  // namespace velk
