// The physics step: advances the muscle cycle, applies every link as a spring on
// predicted positions, then moves every vertex and keeps it inside the view's box.
#pragma once

#include <array>
#include <cstdint>

#include "core/model.h"

namespace velk {

// Everything a step reads beside the document: the window's two switches, the side-wall
// switch, the cycle's pause, the vertex the mouse holds, and the box of the view.
struct PhysicsInputs {
  bool ceiling = true;          // "Ceiling Enabled" check box
  bool walls = true;            // side walls; off: no left or right contact, no Auto Reverse
  bool autoReverse = true;      // "Auto Reverse" menu check mark
  bool paused = false;          // the Pause button: cycle frozen, plain rest lengths
  std::int16_t heldVertex = 0;  // kept still by the mouse; 0 none
  float RightWall = 637;        // X of the right wall (view width - 3; 640 x 341 default)
  float Ceiling = 335;          // height of the ceiling (view height - 6)
};

// The inputs of the window's next step: the pause and the vertex held while Dragging
// from the interaction state, and the walls of the view.
PhysicsInputs WindowInputs(const Interaction& interaction, const View& view, bool ceiling,
                           bool autoReverse);
// The walls of a view of width x height pixels, as SetViewGeometry places them.
void SetInputsView(PhysicsInputs& in, double width, double height);

// Runs one step. Returns true when Auto Reverse rewrote MuscleSpeed, so that the
// caller rewrites the speed label.
bool Cycle_Physics(Document& d, const PhysicsInputs& in);

// The live slots of both tables in ascending order, the order of every scan. A step
// changes no slot's InUse, so lists taken before a run of steps serve all of its steps,
// and each step then costs in proportion to the live objects.
struct LiveSlots {
  std::array<std::uint8_t, TableSize> vertices, links;
  int vertexCount = 0, linkCount = 0;
};
void CollectLiveSlots(const Document& d, LiveSlots& live);
// One step over the live slots collected from this document, as long as no object was
// made or freed since: bit for bit what Cycle_Physics gives.
bool StepLive(Document& d, const PhysicsInputs& in, const LiveSlots& live);

// Phase A of a step on its own: the cycle position after one step from pos at the given
// MuscleSpeed (unchanged while paused), rounded half to even and wrapped into 0..200.
std::int16_t NextCyclePos(std::int16_t pos, float speed, bool paused);

// Runs n steps; returns how many of them reversed MuscleSpeed.
unsigned long long RunSteps(Document& d, unsigned long long n, const PhysicsInputs& in);

}  // namespace velk
