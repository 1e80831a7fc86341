// The physics step: phase A advances the muscle cycle, phase B lets every live link act as a
// spring on the predicted end positions, phase C moves every live vertex and resolves its
// contacts with the floor, the side walls (unless switched off) and the ceiling.
//
// Number widths decide every result: positions, lengths and settings are 32-bit floats,
// velocities and wheel spin are doubles, the cycle and the muscle timings are 16-bit integers.
// Expressions run in double; the rules of phases B and C (physics_rules.h), which this step
// and the batch step share, mark each deliberate rounding to 32 bits.
#include "core/physics.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "physics_rules.h"

namespace velk {
namespace {

void AdvanceCycle(Document& doc, const StepConstants& constants);
void ApplyLinks(Document& doc, const StepConstants& constants, const LiveSlots& live);
bool MoveVertices(Document& doc, const StepConstants& constants, const LiveSlots& live);

}  // namespace

// One step, phase by phase; each phase reads what the previous one left.
bool StepLive(Document& doc, const StepConstants& constants, const LiveSlots& live) {
  AdvanceCycle(doc, constants);      // A: CyclePos += MuscleSpeed, wrapped into 0..CycleLength
  ApplyLinks(doc, constants, live);  // B: every live link pushes its ends, on predicted positions
  return MoveVertices(doc, constants,
                      live);  // C: gravity, wind, air, motion, contacts, wheel headings
}

bool Cycle_Physics(Document& doc, const PhysicsInputs& in) {
  LiveSlots live;
  CollectLiveSlots(doc, live);
  return StepLive(doc, FromSettings(doc.settings, in), live);
}

unsigned long long RunSteps(Document& doc, unsigned long long n, const PhysicsInputs& in) {
  LiveSlots live;
  CollectLiveSlots(doc, live);
  // No step changes a setting the constants come from (Auto Reverse changes MuscleSpeed).
  const StepConstants constants = FromSettings(doc.settings, in);
  unsigned long long reversals = 0;
  for (unsigned long long i = 0; i < n; ++i) reversals += StepLive(doc, constants, live);
  return reversals;
}

namespace {

// The single wrap of phase A keeps the cycle within 0..200 only while |MuscleSpeed| <= 200.
// Beyond that the wrap is repeated until the position is in range, done here in closed form:
// above 200 it lands in 1..200 (200 kept, as the single wrap keeps it), below 0 in 0..199.
// A non-finite position (infinite or NaN speed) leaves the cycle where it was.
double WrapCycleFar(double p, std::int16_t previous) {
  if (!std::isfinite(p)) p = previous;
  if (p > 200) return std::fmod(p - 1, 200.0) + 1;  // fmod is exact
  if (p < 0) {
    const double m = std::fmod(p, 200.0);  // in (-200, 0]
    return m < 0 ? m + 200 : 0.0;
  }
  return p;
}

}  // namespace

void CollectLiveSlots(const Document& doc, LiveSlots& live) {
  live.vertexCount = live.linkCount = 0;
  for (int i = 1; i <= TableSize; ++i) {
    if (doc.Vertices[i].InUse == kTrue)
      live.vertices[live.vertexCount++] = static_cast<std::uint8_t>(i);
    if (doc.Links[i].InUse == kTrue) live.links[live.linkCount++] = static_cast<std::uint8_t>(i);
  }
}

std::int16_t NextCyclePos(std::int16_t pos, float speed, bool paused) {
  // Computed in double, so neither the sum nor the wrap can overflow the 16-bit field.
  double p = pos;
  if (!paused) p = std::nearbyint(p + static_cast<double>(speed));  // half to even
  p = WrapCycleOnce(p);
  // Still out of range only when |MuscleSpeed| > 200 (or the speed is not finite).
  if (!(p >= 0 && p <= CycleLength)) p = WrapCycleFar(p, pos);
  // p is a whole number within 0..200 here, so the conversion is exact.
  return static_cast<std::int16_t>(p);
}

namespace {

// ---- Phase A: advance the muscle cycle ------------------------------------------------
void AdvanceCycle(Document& doc, const StepConstants& constants) {
  doc.CyclePos = NextCyclePos(doc.CyclePos, doc.settings.MuscleSpeed, constants.paused);
}

using Lane = rules::ScalarLanes;

// ---- Phase B: links as springs on predicted positions, in slot order ------------------
void ApplyLinks(Document& doc, const StepConstants& constants, const LiveSlots& live) {
  const int pos = doc.CyclePos;
  for (int n = 0; n < live.linkCount; ++n) {
    Link& l = doc.Links[live.links[n]];
    const float len = rules::MuscleLength<Lane>(
        pos, l.timing, l.pspan, [&l] { return l.stren; }, l.Leng, constants.paused, l.pushr);
    // The editor keeps both ends live and in range; an index outside 1..200 is never used.
    if (!validIndex(l.id1) || !validIndex(l.id2)) continue;
    Vertex& a = doc.Vertices[l.id1];
    Vertex& b = doc.Vertices[l.id2];
    rules::Spring<Lane>(a.X, a.Y, a.MomentX, a.MomentY, b.X, b.Y, b.MomentX, b.MomentY, len,
                        0.5 * l.Tens);
  }
}

// ---- Phase C: vertices, in slot order -------------------------------------------------
// A vertex's wheel and heading, as the rules read them.
struct VertexFields {
  const Vertex& v;
  VELK_RULE double Radius() const { return v.Radius; }  // exact: a 16-bit integer
  VELK_RULE bool Wheel() const { return v.HasWheel == kTrue; }
  VELK_RULE float Heading() const { return v.heading; }
};

// Returns true when Auto Reverse rewrote MuscleSpeed.
template <bool kWalls, bool kCeiling>
bool MoveVertices(Document& doc, const StepConstants& constants, const LiveSlots& live) {
  const rules::StepLanes<Lane> lane{
      constants.gravityStep,  constants.windStep,  constants.airKeep,    constants.bounceBack,
      constants.keepPlain,    constants.leftLimit, constants.rightLimit, constants.rightWall,
      constants.ceilingLimit, constants.ceilingY,  constants.autoReverse};
  rules::WallMemory<Lane> wall{doc.LastWallHit, false, false};
  const int heldVertex = constants.heldVertex;  // 0 matches no slot
  for (int n = 0; n < live.vertexCount; ++n) {
    const int i = live.vertices[n];
    Vertex& v = doc.Vertices[i];
    NormalizeWheel(v.Radius, v.HasWheel);
    rules::VertexLanes<Lane> s{v.X, v.Y, v.MomentX, v.MomentY, v.MomentC};
    // Let go by the mouse: the flag is cleared, and the rules start the vertex from rest.
    const bool released = v.Released == kTrue;
    if (released) v.Released = kFalse;
    const bool held = i == heldVertex;
    v.heading = rules::MoveVertex<Lane, kWalls, kCeiling>(VertexFields{v}, s, released, held, held,
                                                          lane, wall);
    v.X = static_cast<float>(s.X);  // exact: float values
    v.Y = static_cast<float>(s.Y);
    v.MomentX = s.MomentX;
    v.MomentY = s.MomentY;
    v.MomentC = s.MomentC;
  }
  // Auto Reverse: the wall that reversed last, and the speed negated once per reversal.
  doc.LastWallHit = static_cast<std::int16_t>(wall.lastWall);  // 0, 1 or 2
  if (wall.flipped) doc.settings.MuscleSpeed = -doc.settings.MuscleSpeed;
  return wall.fired;
}

bool MoveVertices(Document& doc, const StepConstants& constants, const LiveSlots& live) {
  if (constants.walls)
    return constants.ceiling ? MoveVertices<true, true>(doc, constants, live)
                             : MoveVertices<true, false>(doc, constants, live);
  return constants.ceiling ? MoveVertices<false, true>(doc, constants, live)
                           : MoveVertices<false, false>(doc, constants, live);
}

}  // namespace

StepConstants FromSettings(const PhysicsSettings& settings, const PhysicsInputs& in) {
  StepConstants constants;
  constants.gravityStep = static_cast<double>(settings.Gravity) * 1.5;
  constants.windStep = static_cast<double>(settings.Wind) / 10;
  constants.airKeep = 1.0 - static_cast<double>(settings.Atmosphere);
  // A contact reverses the velocity across the surface, keeping WallBounce of it: it is
  // multiplied by -WallBounce, negated here once. A negation flips a NaN's sign, so a NaN
  // is kept as it is (see physics_rules.h).
  const double bounce = settings.WallBounce;
  constants.bounceBack = bounce != bounce ? bounce : -bounce;
  // (1 - c) formed as a float, c = WallFriction (a wheel's c is 0: it keeps all).
  constants.keepPlain = static_cast<float>(1.0 - static_cast<double>(settings.WallFriction));
  // The contact tests compare with 0.1, RightWall - 0.1 and Ceiling - 0.1, the latter two
  // rounded to float (0.1 is the float nearest 0.1), as bounds on the unrounded sums.
  // Without walls or a ceiling no value passes the bound, not even an infinite or NaN one.
  constexpr double inf = __builtin_inf();
  constants.walls = in.walls;
  constants.ceiling = in.ceiling;
  constants.leftLimit = in.walls ? rules::kNearBelow : -inf;
  constants.rightLimit =
      in.walls ? rules::Above(static_cast<float>(static_cast<double>(in.RightWall) - 0.1f)) : inf;
  constants.ceilingLimit =
      in.ceiling ? rules::Above(static_cast<float>(static_cast<double>(in.Ceiling) - 0.1f)) : inf;
  constants.rightWall = in.RightWall;
  constants.ceilingY = in.Ceiling;
  constants.autoReverse = in.autoReverse;
  constants.paused = in.paused;
  constants.heldVertex = in.heldVertex;
  return constants;
}

PhysicsInputs WindowInputs(const Interaction& interaction, const View& view, bool ceiling,
                           bool autoReverse) {
  PhysicsInputs in;
  in.ceiling = ceiling;
  in.autoReverse = autoReverse;
  in.paused = interaction.Paused == kTrue;
  in.heldVertex = interaction.DragState == Dragging ? interaction.HeldVertex : 0;
  in.RightWall = view.RightWall;
  in.Ceiling = view.Ceiling;
  return in;
}

PhysicsInputs WindowInputs(const Scene& scene, bool ceiling, bool autoReverse) {
  PhysicsInputs in = WindowInputs(scene.interaction, scene.view, ceiling, autoReverse);
  in.walls = scene.doc.SideWalls;
  return in;
}

void SetInputsView(PhysicsInputs& in, double width, double height) {
  View view;
  SetViewGeometry(view, width, height);
  in.RightWall = view.RightWall;
  in.Ceiling = view.Ceiling;
}

}  // namespace velk
