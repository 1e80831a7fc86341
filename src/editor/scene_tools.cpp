#include "editor/scene_tools.h"

#include "editor/edit_ops.h"

namespace velk {
namespace {

// As editor/mouse.cpp reads the model point of an event.
float modelY(float y, float viewHeight) { return viewHeight - y - 3.0f; }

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

void SceneMouseMove(Scene& scene, SceneTools& tools, const MouseEvent& event, float viewHeight) {
  Main_MouseMove(scene, event, viewHeight);
  const float mx = event.x, my = modelY(event.y, viewHeight);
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

bool SceneMouseDown(Scene& scene, SceneTools& tools, const MouseEvent& event, float viewHeight) {
  tools.box = {};  // any press ends a box still open (its release was lost)
  if (event.button == LeftButton && event.shift == ShiftBit &&
      scene.doc.EditMode == ConstructMode && onEmptySpace(scene)) {
    // A Shift-click on empty space changes nothing; dragged, it draws a box.
    const float x = event.x, my = modelY(event.y, viewHeight);
    tools.box = {.active = true, .dragged = false, .x0 = x, .y0 = my, .x1 = x, .y1 = my};
    return false;
  }
  MouseEvent press = event;
  if (snaps(scene.doc, tools)) {
    // Only a new vertex uses the press position: it goes to the nearest grid point. The
    // event row of that point gives it back exactly (whole numbers in 32 bits).
    press.x = SnapToGrid(event.x, tools.grid);
    press.y = viewHeight - SnapToGrid(modelY(event.y, viewHeight), tools.grid) - 3.0f;
  }
  return Main_MouseDown(scene, press, viewHeight);
}

void SceneMouseUp(Scene& scene, SceneTools& tools, const MouseEvent& event) {
  if (tools.box.active && event.button == LeftButton) {
    if (tools.box.dragged && scene.doc.EditMode == ConstructMode)
      SelectInBox(scene, tools.box.x0, tools.box.y0, tools.box.x1, tools.box.y1);
    tools.box = {};
  }
  Main_MouseUp(scene, event);
}

void SceneEscape(Scene& scene, SceneTools& tools, float viewHeight) {
  tools.box = {};
  const MouseEvent rightClick{.button = RightButton,
                              .shift = 0,
                              .x = scene.interaction.MouseX,
                              .y = scene.interaction.MouseY};
  Main_MouseDown(scene, rightClick, viewHeight);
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
