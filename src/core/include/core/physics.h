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
// The same for the window's scene, with the side walls as its document says.
PhysicsInputs WindowInputs(const Scene& scene, bool ceiling, bool autoReverse);
// The walls of a view of width x height pixels, as SetViewGeometry places them.
void SetInputsView(PhysicsInputs& in, double width, double height);

// Runs one step. Returns true when Auto Reverse rewrote MuscleSpeed, so that the
// caller rewrites the speed label.
bool Cycle_Physics(Document& doc, const PhysicsInputs& in);

// What every vertex of a step reads beside its own state, formed once per step from the
// settings and the inputs, each the value its expression gives in the step (doubles).
// The single step and every lane of the batch step take them from FromSettings.
struct StepConstants {
  double gravityStep = 0;  // Gravity * 1.5, lost by MomentY above 0.1
  double windStep = 0;     // Wind / 10, added to MomentX
  double airKeep = 0;      // 1 - Atmosphere, the part of both velocities kept
  double bounceBack = 0;   // -WallBounce (a NaN kept as it is), times the velocity across
  double keepPlain = 0;    // (1 - WallFriction) rounded to float: kept along a surface
  // Bounds of the contact tests: float(x) < 0.1 exactly when x < leftLimit, and
  // float(x) > RightWall - 0.1 (or Ceiling - 0.1, rounded to float) exactly when x is
  // above rightLimit (ceilingLimit). Without side walls or a ceiling no value passes them.
  double leftLimit = 0, rightLimit = 0, ceilingLimit = 0;
  double rightWall = 0, ceilingY = 0;  // RightWall and Ceiling
  bool walls = true, ceiling = true, autoReverse = true, paused = false;
  std::int16_t heldVertex = 0;
};
StepConstants FromSettings(const PhysicsSettings& settings, const PhysicsInputs& in);

// The live slots of both tables in ascending order, the order of every scan. A step
// changes no slot's InUse, so lists taken before a run of steps serve all of its steps,
// and each step then costs in proportion to the live objects.
struct LiveSlots {
  std::array<std::uint8_t, TableSize> vertices, links;
  int vertexCount = 0, linkCount = 0;
};
void CollectLiveSlots(const Document& doc, LiveSlots& live);
// One step over the live slots collected from this document, as long as no object was
// made or freed since, with the constants of its settings and inputs (a step changes no
// setting they come from): bit for bit what Cycle_Physics gives.
bool StepLive(Document& doc, const StepConstants& k, const LiveSlots& live);

// Phase A of a step on its own: the cycle position after one step from pos at the given
// MuscleSpeed (unchanged while paused), rounded half to even and wrapped into 0..200.
std::int16_t NextCyclePos(std::int16_t pos, float speed, bool paused);
// The wrap of phase A: above CycleLength loses CycleLength once, then below 0 gains it
// once; both tests strict, so CycleLength and 0 are kept.
template <typename T>
constexpr T WrapCycleOnce(T p) {
  if (p > CycleLength) p -= CycleLength;
  if (p < 0) p += CycleLength;
  return p;
}

// A wheel's bookkeeping before its contacts: a negative radius becomes its absolute value
// (-32768 saturates at 32767, whose absolute value does not fit), and a positive radius
// means a wheel. Only the first step of a vertex changes anything.
constexpr void NormalizeWheel(std::int16_t& radius, Flag& hasWheel) {
  if (radius < 0) radius = radius == INT16_MIN ? INT16_MAX : static_cast<std::int16_t>(-radius);
  if (radius > 0) hasWheel = kTrue;
}

// Runs n steps; returns how many of them reversed MuscleSpeed.
unsigned long long RunSteps(Document& doc, unsigned long long n, const PhysicsInputs& in);

}  // namespace velk
