#include "editor/mouse.h"

#include "core/construct.h"
#include "editor/commands.h"

namespace velk {
namespace {

inline constexpr int DeleteKey = 46;

// Height above the floor of a mouse row, in 32-bit floats: the floor lies 3 pixels above
// the bottom edge of Main.
float modelY(float y, float mainHeight) { return mainHeight - y - 3.0f; }

// Strict square hit box around (cx, cy), compared in 32-bit floats.
bool hits(float cx, float cy, float mx, float my) {
  return cx - PickRadius < mx && mx < cx + PickRadius && cy - PickRadius < my &&
         my < cy + PickRadius;
}

bool hasFreeVertexSlot(const Scene& s) {
  for (int i = 1; i <= MaxVertices; ++i)
    if (s.Vertices[i].InUse != kTrue) return true;
  return false;
}

// Links a vertex to the end of the chain. The chain's vertex may have been deleted (the
// Delete key works while a chain is drawn); a link to a free slot would join nothing
// real, so none is made then.
void linkToChain(Scene& s, int v) {
  if (liveVertex(s, s.DragVertex)) AddLink(s, v, s.DragVertex);
}

// A click in empty space in Construct mode: a new vertex, selected alone and current.
// Returns its slot, or 0 when all 200 slots are live; then nothing at all changes, so
// that no gesture goes on from slot 0.
int newVertex(Scene& s, float mx, float my) {
  if (!hasFreeVertexSlot(s)) return 0;
  ClearMultiSelect(s);
  return AddVertex(s, mx, my, 0, 0, 0, 0, s.CurrentPhase);
}

void pickLink(Scene& s, int l) {
  s.CurrentLink = static_cast<std::int16_t>(l);
  s.DragState = LinkPicked;
  ClearMultiSelect(s);
}

}  // namespace

void Main_MouseMove(Scene& s, int /*button*/, int /*shift*/, float x, float y, float mainHeight) {
  s.MouseX = x;
  s.MouseY = y;
  const float mx = x;
  const float my = modelY(y, mainHeight);
  // Any button state, both modes. A Simulate-mode press on empty space drags slot 0,
  // which nothing draws or simulates: it is not written, so nothing moves and slot 0
  // keeps its contents.
  if (s.DragState == Dragging && validIndex(s.DragVertex)) {
    s.Vertices[s.DragVertex].X = mx;
    s.Vertices[s.DragVertex].Y = my;
  }
  // Vertices win over handles, lower indices over higher.
  for (int i = 1; i <= MaxVertices; ++i) {
    const Vertex& v = s.Vertices[i];
    if (v.InUse == kTrue && hits(v.X, v.Y, mx, my)) {
      s.HoverVertex = static_cast<std::int16_t>(i);
      s.HoverLink = 0;
      return;
    }
  }
  for (int k = 1; k <= MaxLinks; ++k) {
    const Link& l = s.Links[k];
    if (l.InUse == kTrue && hits(l.HandleX, l.HandleY, mx, my)) {
      s.HoverLink = static_cast<std::int16_t>(k);
      s.HoverVertex = 0;
      return;
    }
  }
  s.HoverVertex = 0;
  s.HoverLink = 0;
}

bool Main_MouseDown(Scene& s, Controls& /*c*/, int button, int shift, float x, float y,
                    float mainHeight) {
  const float mx = x;
  const float my = modelY(y, mainHeight);

  // A right press ends any gesture; a selection of several vertices is dropped with it,
  // a single current vertex stays current.
  if (button == RightButton) {
    s.DragState = Idle;
    if (HowManySelected(s) > 1) ClearMultiSelect(s);
  }

  // What the last move found under the pointer; a handle wins here so that v is 0 on a
  // handle. An object deleted since that move (Delete key without moving the mouse) is
  // no longer under the pointer.
  int v = liveVertex(s, s.HoverVertex) ? s.HoverVertex : 0;
  int l = 0;
  if (liveLink(s, s.HoverLink)) {
    l = s.HoverLink;
    v = 0;
  }

  if (button != LeftButton) return false;  // the middle button does nothing at all

  if (s.EditMode == SimulateMode) {
    // Grab the vertex under the pointer, or slot 0 (nothing) on empty space or a handle.
    ClearMultiSelect(s);
    s.CurrentVertex = static_cast<std::int16_t>(v);
    if (v > 0) s.Selected[v] = kTrue;  // slot 0 is never a vertex
    s.DragVertex = static_cast<std::int16_t>(v);
    s.DragState = Dragging;
    s.HeldVertex = static_cast<std::int16_t>(v);
    s.CurrentLink = 0;
    return false;
  }

  // Construct mode. Shift alone flips the hovered vertex's selection and nothing else;
  // Ctrl, Alt and combinations count as no modifier.
  if (shift == ShiftBit) {
    if (v > 0) ToggleSelction(s, v);
    return false;
  }

  if (s.DragState == Linking && l == 0) {
    if (v == 0) {
      // Empty space: a new vertex continues the chain from itself.
      const int n = newVertex(s, mx, my);
      if (n == 0) return true;  // table full: the chain stays as it was
      linkToChain(s, n);
      s.DragVertex = static_cast<std::int16_t>(n);
    } else {
      // A vertex: link it to the chain, which goes on from it; the selection grows.
      linkToChain(s, v);
      s.DragVertex = static_cast<std::int16_t>(v);
      s.CurrentVertex = static_cast<std::int16_t>(v);
      s.Selected[v] = kTrue;
    }
    return false;
  }

  if (s.DragState == Idle && v == 0 && l == 0) {
    // Empty space: a new vertex starts a chain.
    const int n = newVertex(s, mx, my);
    if (n == 0) return true;  // table full: still Idle
    s.DragVertex = static_cast<std::int16_t>(n);
    s.DragState = Linking;
    return false;
  }

  if (v > 0) {
    // A vertex outside a chain: drag it; a vertex of the selection keeps the others.
    if (s.Selected[v] != kTrue) ClearMultiSelect(s);
    s.CurrentVertex = static_cast<std::int16_t>(v);
    s.Selected[v] = kTrue;
    s.DragVertex = static_cast<std::int16_t>(v);
    s.DragState = Dragging;
    s.HeldVertex = static_cast<std::int16_t>(v);
    s.CurrentLink = 0;
    return false;
  }

  if (l > 0) {
    // A handle in any state, also while a chain is drawn: pick the link, end the chain.
    pickLink(s, l);
    return false;
  }
  // Empty space while a link is picked or a vertex dragged: nothing happens.
  return false;
}

void Main_MouseUp(Scene& s, int button, int /*shift*/, float /*x*/, float /*y*/) {
  const int n = HowManySelected(s);
  if (button == LeftButton && s.DragState == Dragging) {
    if (s.EditMode == SimulateMode) {
      s.DragState = Idle;
      // The next physics step starts the dropped vertex from rest. A drag of slot 0
      // (a press on empty space) held nothing, so nothing is released.
      if (validIndex(s.DragVertex)) s.Vertices[s.DragVertex].Released = kTrue;
    } else if (n == 1) {
      s.DragState = Linking;  // the only selected vertex starts a chain when let go
    } else if (n > 1) {
      s.DragState = Idle;
    }
  }
  s.HeldVertex = 0;
}

void Main_KeyDown(Scene& s, Controls& c, int keyCode, int /*shift*/) {
  if (keyCode == DeleteKey) DeleteCommand(s, c);
}

}  // namespace velk
