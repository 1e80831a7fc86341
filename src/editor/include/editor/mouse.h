// Mouse and key handling of the scene view Main: hover tracking, vertex dragging, the
// chain of links, the multi-selection by Shift-click and picking links by their handles.
#pragma once

#include "core/camera.h"
#include "core/controls.h"
#include "core/model.h"

namespace velk {

// Button values of the events: MouseDown and MouseUp get the one button that changed,
// MouseMove the set of buttons held.
enum MouseButtons : int { LeftButton = 1, RightButton = 2, MiddleButton = 4 };
// Modifier keys, a bit set. Only Shift alone (exactly ShiftBit) is special.
enum ShiftBits : int { ShiftBit = 1, CtrlBit = 2, AltBit = 4 };

// Half the side of the square hit box of a vertex or a link handle, screen pixels.
inline constexpr float PickRadius = 6.0f;

// A mouse event over the scene view Main.
struct MouseEvent {
  int button = 0;  // MouseButtons: the button that changed, or those held for a move
  int shift = 0;   // ShiftBits
  float x = 0;     // position over Main, rows downward
  float y = 0;
};

// screen: the camera and the height of Main, read at each event; the one conversion of an
// event's position into the world point it shows (ScreenTransform::worldX, worldY). Hit
// boxes are PickRadius screen pixels: PickRadius / zoom in world pixels. Handles are hit
// where the scene's handles hold them.
void Main_MouseMove(Scene& scene, const MouseEvent& event, const ScreenTransform& screen);
// Uses HoverVertex and HoverLink as the last mouse move left them. Returns true when the
// press asked for a new vertex and all 200 slots are live (nothing was made).
bool Main_MouseDown(Scene& scene, const MouseEvent& event, const ScreenTransform& screen);
// The same press with the world point a new vertex would get given: (mx, my).
bool Main_MouseDownAt(Scene& scene, const MouseEvent& event, float mx, float my);
// Reads only the button: the drag or chain that ends is the scene's.
void Main_MouseUp(Scene& scene, const MouseEvent& event);
// The scene's code of the Delete key.
inline constexpr int DeleteKey = 46;
// Key code 46 (Delete) runs the Delete command; every other key is ignored.
void Main_KeyDown(Scene& scene, Controls& c, int keyCode);

}  // namespace velk
