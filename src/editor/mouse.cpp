#include "editor/mouse.h"

#include "core/construct.h"
#include "editor/commands.h"

namespace velk {
namespace {

// Strict square hit box of half-side r around (cx, cy), compared in 32-bit floats.
bool hits(float cx, float cy, float mx, float my, float r) {
  return cx - r < mx && mx < cx + r && cy - r < my && my < cy + r;
}

bool hasFreeVertexSlot(const Document& doc) {
  for (int i = 1; i <= MaxVertices; ++i)
    if (doc.Vertices[i].InUse != kTrue) return true;
  return false;
}

// Links a vertex to the end of the chain. The chain's vertex may have been deleted (the
// Delete key works while a chain is drawn); a link to a free slot would join nothing
// real, so none is made then.
void linkToChain(Scene& scene, int v) {
  const int chainEnd = scene.interaction.DragVertex;
  if (liveVertex(scene.doc, chainEnd)) AddLink(scene, v, chainEnd);
}

// A click in empty space in Construct mode: a new vertex, selected alone and current.
// Returns its slot, or 0 when all 200 slots are live; then nothing at all changes, so
// that no gesture goes on from slot 0.
int newVertex(Scene& scene, float mx, float my) {
  if (!hasFreeVertexSlot(scene.doc)) return 0;
  ClearMultiSelect(scene.interaction);
  return AddVertex(scene, {.X = mx, .Y = my, .phase = scene.interaction.CurrentPhase});
}

void pickLink(Interaction& interaction, int l) {
  interaction.CurrentLink = static_cast<std::int16_t>(l);
  interaction.DragState = LinkPicked;
  ClearMultiSelect(interaction);
}

// What the last move found under the pointer: a vertex or a link's handle (0 for none).
// A handle wins, so that vertex is 0 on a handle. An object deleted since that move
// (Delete key without moving the mouse) is no longer under the pointer.
struct PressTarget {
  int vertex = 0;
  int link = 0;
};
PressTarget pressTarget(const Scene& scene) {
  const Interaction& interaction = scene.interaction;
  if (liveLink(scene.doc, interaction.HoverLink))
    return {.vertex = 0, .link = interaction.HoverLink};
  return {.vertex = liveVertex(scene.doc, interaction.HoverVertex) ? interaction.HoverVertex : 0,
          .link = 0};
}

// A Simulate-mode press: grab the vertex under the pointer, or slot 0 (nothing) on empty
// space or a handle.
void grab(Interaction& interaction, int v) {
  ClearMultiSelect(interaction);
  interaction.CurrentVertex = static_cast<std::int16_t>(v);
  if (v > 0) interaction.Selected[v] = kTrue;  // slot 0 is never a vertex
  interaction.DragVertex = static_cast<std::int16_t>(v);
  interaction.DragState = Dragging;
  interaction.HeldVertex = static_cast<std::int16_t>(v);
  interaction.CurrentLink = 0;
}

// A Construct-mode press on a vertex outside a chain: drag it; a vertex of the selection
// keeps the others.
void startDrag(Interaction& interaction, int v) {
  if (interaction.Selected[v] != kTrue) ClearMultiSelect(interaction);
  interaction.CurrentVertex = static_cast<std::int16_t>(v);
  interaction.Selected[v] = kTrue;
  interaction.DragVertex = static_cast<std::int16_t>(v);
  interaction.DragState = Dragging;
  interaction.HeldVertex = static_cast<std::int16_t>(v);
  interaction.CurrentLink = 0;
}

// A press off any handle while a chain is drawn. Returns true when a new vertex was asked
// for and the table is full (the chain then stays as it was).
bool extendChain(Scene& scene, int v, float mx, float my) {
  Interaction& interaction = scene.interaction;
  if (v == 0) {
    // Empty space: a new vertex continues the chain from itself.
    const int n = newVertex(scene, mx, my);
    if (n == 0) return true;
    linkToChain(scene, n);
    interaction.DragVertex = static_cast<std::int16_t>(n);
  } else {
    // A vertex: link it to the chain, which goes on from it; the selection grows.
    linkToChain(scene, v);
    interaction.DragVertex = static_cast<std::int16_t>(v);
    interaction.CurrentVertex = static_cast<std::int16_t>(v);
    interaction.Selected[v] = kTrue;
  }
  return false;
}

// A left press in Construct mode at the model point (mx, my). Returns true when a new
// vertex was asked for and the table is full.
bool constructPress(Scene& scene, PressTarget target, int shift, float mx, float my) {
  Interaction& interaction = scene.interaction;
  const int v = target.vertex, l = target.link;
  // Shift alone flips the hovered vertex's selection and nothing else; Ctrl, Alt and
  // combinations count as no modifier.
  if (shift == ShiftBit) {
    if (v > 0) ToggleSelection(interaction, v);
    return false;
  }
  if (interaction.DragState == Linking && l == 0) return extendChain(scene, v, mx, my);
  if (interaction.DragState == Idle && v == 0 && l == 0) {
    // Empty space: a new vertex starts a chain.
    const int n = newVertex(scene, mx, my);
    if (n == 0) return true;  // table full: still Idle
    interaction.DragVertex = static_cast<std::int16_t>(n);
    interaction.DragState = Linking;
    return false;
  }
  if (v > 0) {
    startDrag(interaction, v);
  } else if (l > 0) {
    // A handle in any state, also while a chain is drawn: pick the link, end the chain.
    pickLink(interaction, l);
  }
  // Otherwise empty space while a link is picked or a vertex dragged: nothing happens.
  return false;
}

}  // namespace

void Main_MouseMove(Scene& scene, const MouseEvent& event, const ScreenTransform& screen) {
  Document& doc = scene.doc;
  Interaction& interaction = scene.interaction;
  interaction.MouseX = event.x;
  interaction.MouseY = event.y;
  const float mx = screen.worldX(event.x);
  const float my = screen.worldY(event.y);
  // PickRadius screen pixels in world pixels: 6 at zoom 1.
  const float r = screen.worldLength(PickRadius);
  // Any button state, both modes. A Simulate-mode press on empty space drags slot 0,
  // which nothing draws or simulates: it is not written, so nothing moves and slot 0
  // keeps its contents.
  if (interaction.DragState == Dragging && validIndex(interaction.DragVertex)) {
    doc.Vertices[interaction.DragVertex].X = mx;
    doc.Vertices[interaction.DragVertex].Y = my;
  }
  // Vertices win over handles, lower indices over higher.
  for (int i = 1; i <= MaxVertices; ++i) {
    const Vertex& v = doc.Vertices[i];
    if (v.InUse == kTrue && hits(v.X, v.Y, mx, my, r)) {
      interaction.HoverVertex = static_cast<std::int16_t>(i);
      interaction.HoverLink = 0;
      return;
    }
  }
  // The handles where the last frame showed them, not where the ends are now.
  for (int k = 1; k <= MaxLinks; ++k) {
    const LinkHandle& h = scene.handles[k];
    if (doc.Links[k].InUse == kTrue && hits(h.X, h.Y, mx, my, r)) {
      interaction.HoverLink = static_cast<std::int16_t>(k);
      interaction.HoverVertex = 0;
      return;
    }
  }
  interaction.HoverVertex = 0;
  interaction.HoverLink = 0;
}

bool Main_MouseDown(Scene& scene, const MouseEvent& event, const ScreenTransform& screen) {
  return Main_MouseDownAt(scene, event, screen.worldX(event.x), screen.worldY(event.y));
}

bool Main_MouseDownAt(Scene& scene, const MouseEvent& event, float mx, float my) {
  Interaction& interaction = scene.interaction;
  // A right press ends any gesture; a selection of several vertices is dropped with it,
  // a single current vertex stays current.
  if (event.button == RightButton) {
    interaction.DragState = Idle;
    if (HowManySelected(scene) > 1) ClearMultiSelect(interaction);
  }
  const PressTarget target = pressTarget(scene);
  if (event.button != LeftButton) return false;  // the middle button does nothing at all
  if (scene.doc.EditMode == SimulateMode) {
    grab(interaction, target.vertex);
    return false;
  }
  return constructPress(scene, target, event.shift, mx, my);
}

void Main_MouseUp(Scene& scene, const MouseEvent& event) {
  Interaction& interaction = scene.interaction;
  const int n = HowManySelected(scene);
  Document& doc = scene.doc;
  if (event.button == LeftButton && interaction.DragState == Dragging) {
    if (doc.EditMode == SimulateMode) {
      interaction.DragState = Idle;
      // The next physics step starts the dropped vertex from rest. A drag of slot 0
      // (a press on empty space) held nothing, so nothing is released.
      if (validIndex(interaction.DragVertex)) doc.Vertices[interaction.DragVertex].Released = kTrue;
    } else if (n == 1) {
      interaction.DragState = Linking;  // the only selected vertex starts a chain when let go
    } else if (n > 1) {
      interaction.DragState = Idle;
    }
  }
  interaction.HeldVertex = 0;
}

void Main_KeyDown(Scene& scene, Controls& c, int keyCode) {
  if (keyCode == DeleteKey) DeleteCommand(scene.doc, scene.interaction, c);
}

}  // namespace velk
