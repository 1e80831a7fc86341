// The physics step: phase A advances the muscle cycle, phase B lets every live link act as a
// spring on the predicted end positions, phase C moves every live vertex and resolves its
// contacts with the floor, the side walls (unless switched off) and the ceiling.
//
// Number widths decide every result: positions, lengths and settings are 32-bit floats,
// velocities and wheel spin are doubles, the cycle and the muscle timings are 16-bit integers.
// Expressions run in double; each static_cast<float> below is a deliberate rounding to 32 bits.
#include "core/physics.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace velk {
namespace {

void AdvanceCycle(Document& d, const PhysicsInputs& in);
void ApplyLinks(Document& d, const PhysicsInputs& in, const LiveSlots& live);
bool MoveVertices(Document& d, const PhysicsInputs& in, const LiveSlots& live);

}  // namespace

// One step, phase by phase; each phase reads what the previous one left.
bool StepLive(Document& d, const PhysicsInputs& in, const LiveSlots& live) {
  AdvanceCycle(d, in);               // A: CyclePos += MuscleSpeed, wrapped into 0..CycleLength
  ApplyLinks(d, in, live);           // B: every live link pushes its ends, on predicted positions
  return MoveVertices(d, in, live);  // C: gravity, wind, air, motion, contacts, wheel headings
}

bool Cycle_Physics(Document& d, const PhysicsInputs& in) {
  LiveSlots live;
  CollectLiveSlots(d, live);
  return StepLive(d, in, live);
}

unsigned long long RunSteps(Document& d, unsigned long long n, const PhysicsInputs& in) {
  LiveSlots live;
  CollectLiveSlots(d, live);
  unsigned long long reversals = 0;
  for (unsigned long long i = 0; i < n; ++i) reversals += StepLive(d, in, live);
  return reversals;
}

namespace {

// True for an index that may reach a table (1..200); one unsigned compare.
inline bool inTable(int i) { return static_cast<unsigned>(i - 1) < 200u; }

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

void CollectLiveSlots(const Document& d, LiveSlots& live) {
  live.vertexCount = live.linkCount = 0;
  for (int i = 1; i <= TableSize; ++i) {
    if (d.Vertices[i].InUse == kTrue)
      live.vertices[live.vertexCount++] = static_cast<std::uint8_t>(i);
    if (d.Links[i].InUse == kTrue) live.links[live.linkCount++] = static_cast<std::uint8_t>(i);
  }
}

std::int16_t NextCyclePos(std::int16_t pos, float speed, bool paused) {
  // Computed in double, so neither the sum nor the wrap can overflow the 16-bit field.
  double p = pos;
  if (!paused) p = std::nearbyint(p + static_cast<double>(speed));  // half to even
  if (p > CycleLength) p -= CycleLength;                            // strict: CycleLength is kept
  if (p < 0) p += CycleLength;                                      // strict: 0 is kept
  // Still out of range only when |MuscleSpeed| > 200 (or the speed is not finite).
  if (!(p >= 0 && p <= CycleLength)) p = WrapCycleFar(p, pos);
  // p is a whole number within 0..200 here, so the conversion is exact.
  return static_cast<std::int16_t>(p);
}

namespace {

// ---- Phase A: advance the muscle cycle ------------------------------------------------
void AdvanceCycle(Document& d, const PhysicsInputs& in) {
  d.CyclePos = NextCyclePos(d.CyclePos, d.settings.MuscleSpeed, in.paused);
}

// ---- Phase B: links as springs on predicted positions, in slot order ------------------
void ApplyLinks(Document& d, const PhysicsInputs& in, const LiveSlots& live) {
  const int P = d.CyclePos;
  for (int n = 0; n < live.linkCount; ++n) {
    Link& l = d.Links[live.links[n]];

    // Muscle extension: a triangle of half-width S centred on T on the 200-unit cycle. The
    // three windows are tested in order and a later one overrides an earlier, so only the
    // distance of the last window that applies matters. Plain ints: no 16-bit overflow.
    l.pushr = 0;
    const int T = l.timing;
    const int S = l.pspan;
    if (S != 0) {  // S = 0 has no window in range; the guard also keeps d / S defined
      int d = -1;
      if (T - S < P && P < T + S) d = std::abs(T - P);                  // direct
      if (T + S > 200 && P < T + S - 200) d = std::abs((T - 200) - P);  // past the end
      if (T - S < 0 && P > T - S + 200) d = std::abs((T + 200) - P);    // before start
      if (d >= 0) {
        // (stren * (1 - d/S)) rounded to float, then / 30 * Leng rounded to float.
        const float pulse = static_cast<float>(l.stren * (1.0 - static_cast<double>(d) / S));
        l.pushr = static_cast<float>(static_cast<double>(pulse) / 30 * l.Leng);
      }
    }
    // Effective rest length: Leng + pushr rounded to float; paused muscles use plain Leng.
    const float L = in.paused ? l.Leng : static_cast<float>(static_cast<double>(l.Leng) + l.pushr);

    // The editor keeps both ends live and in range; an index outside 1..200 is never used.
    if (!inTable(l.id1) || !inTable(l.id2)) continue;
    Vertex& a = d.Vertices[l.id1];
    Vertex& b = d.Vertices[l.id2];
    // Predicted positions (position + velocity), differences in double.
    const double dx = (b.X + b.MomentX) - (a.X + a.MomentX);
    const double dy = (b.Y + b.MomentY) - (a.Y + a.MomentY);
    const float dist = static_cast<float>(std::sqrt(dx * dx + dy * dy));  // rounded to float
    // Coincident predicted ends (dist 0) have no direction: no force this step. The test
    // also drops a NaN distance.
    if (!(dist > 0.0f)) continue;
    const float r = static_cast<float>((static_cast<double>(dist) - L) / dist);  // to float
    // An infinite distance, or one so small that the ratio leaves the float range, would
    // turn the velocities non-finite: such a link gives no force this step either.
    if (!std::isfinite(r)) continue;
    const float fx = static_cast<float>(dx * r);  // rounded to float
    const float fy = static_cast<float>(dy * r);  // rounded to float
    // Each end gets (f / 2) * Tens; later links see these velocities. The product of two
    // floats is exact in double and halving is exact, so f * (Tens / 2) is the same number
    // bit for bit, with one multiplication less on the chain from link to link.
    const double halfTens = 0.5 * l.Tens;
    const double hx = fx * halfTens;
    const double hy = fy * halfTens;
    a.MomentX += hx;
    a.MomentY += hy;
    b.MomentX -= hx;
    b.MomentY -= hy;
  }
}

// ---- Phase C: vertices, in slot order -------------------------------------------------
// Returns true when Auto Reverse rewrote MuscleSpeed.
bool MoveVertices(Document& d, const PhysicsInputs& in, const LiveSlots& live) {
  bool speedReversed = false;
  // Per-step constants, each the value its expression gives at every vertex.
  const double gravityStep = static_cast<double>(d.settings.Gravity) * 1.5;
  const double windStep = static_cast<double>(d.settings.Wind) / 10;
  const double airKeep = 1.0 - static_cast<double>(d.settings.Atmosphere);
  const double bounce = d.settings.WallBounce;
  // (1 - c) is formed as a float: c = WallFriction without a wheel, c = 0 with one.
  const double keepPlain = static_cast<float>(1.0 - static_cast<double>(d.settings.WallFriction));
  const double keepWheel = 1.0f;
  // RightWall - 0.1 and Ceiling - 0.1, both rounded to float (0.1 is the float nearest 0.1).
  const float rightLimit = static_cast<float>(static_cast<double>(in.RightWall) - 0.1f);
  const float ceilingLimit = static_cast<float>(static_cast<double>(in.Ceiling) - 0.1f);
  // The vertex held still by the mouse; 0 matches no slot.
  const int held = in.heldVertex;

  // Auto Reverse at a side-wall contact: the first contact with a wall other than the one
  // that reversed the cycle last reverses it again. Takes effect in the next phase A.
  auto autoReverse = [&](std::int16_t wall) {
    if (!in.autoReverse || d.LastWallHit == wall) return;
    d.LastWallHit = wall;
    d.settings.MuscleSpeed = -d.settings.MuscleSpeed;
    speedReversed = true;
  };

  for (int n = 0; n < live.vertexCount; ++n) {
    const int i = live.vertices[n];
    Vertex& v = d.Vertices[i];

    // Gravity acts above 0.1 (float, strict), judged by the vertex's own height.
    if (v.Y > 0.1f) v.MomentY -= gravityStep;
    // A vertex just let go by the mouse starts from rest; MomentC is kept.
    if (v.Released == kTrue) {
      v.MomentX = 0;
      v.MomentY = 0;
      v.Released = kFalse;
    }
    // Wind and air friction; the wheel spin is not damped.
    v.MomentX = (v.MomentX + windStep) * airKeep;
    v.MomentY = v.MomentY * airKeep;
    // The vertex held by the mouse keeps zero velocity.
    if (i == held) {
      v.MomentX = 0;
      v.MomentY = 0;
    }
    // Move; each position rounded to float.
    v.X = static_cast<float>(v.X + v.MomentX);
    v.Y = static_cast<float>(v.Y + v.MomentY);

    // Wheel bookkeeping: a negative radius becomes positive (-32768 saturates at 32767,
    // since its absolute value does not fit), a positive radius means a wheel.
    if (v.Radius < 0) v.Radius = v.Radius == INT16_MIN ? INT16_MAX : -v.Radius;
    if (v.Radius > 0) v.HasWheel = kTrue;
    const bool wheel = v.HasWheel == kTrue;
    const double keep = wheel ? keepWheel : keepPlain;  // a wheel slides without friction
    const float R = v.Radius;                           // exact: a 16-bit integer fits a float

    // Contacts in order, each on the values the previous one left. The sums and differences
    // of the tests are rounded to float; all comparisons are strict.
    if (static_cast<float>(v.Y - R) < 0.1f) {  // floor
      v.Y = R;
      v.MomentY = -(bounce * v.MomentY);
      v.MomentX = v.MomentX * keep;
      if (wheel) v.MomentC = -v.MomentX;
    }
    // With the side walls off a vertex passes X = 0 and RightWall freely, and Auto Reverse,
    // which fires only at these contacts, never fires.
    if (in.walls && static_cast<float>(v.X - R) < 0.1f) {  // left wall
      v.X = R;
      v.MomentX = -(bounce * v.MomentX);
      v.MomentY = v.MomentY * keep;
      autoReverse(2);
      if (wheel) v.MomentC = v.MomentY;
    }
    if (in.walls && static_cast<float>(v.X + R) > rightLimit) {  // right wall
      v.X = static_cast<float>(static_cast<double>(in.RightWall) - R);
      v.MomentX = -(bounce * v.MomentX);
      v.MomentY = v.MomentY * keep;
      autoReverse(1);
      if (wheel) v.MomentC = -v.MomentY;
    }
    if (in.ceiling && static_cast<float>(v.Y + R) > ceilingLimit) {  // ceiling
      v.Y = static_cast<float>(static_cast<double>(in.Ceiling) - R);
      v.MomentY = -(bounce * v.MomentY);
      v.MomentX = v.MomentX * keep;
      if (wheel) v.MomentC = v.MomentX;
    }

    // Heading: add the spin, rounded to float, then wrap once each way (360 and 0 kept).
    v.heading = static_cast<float>(v.heading + v.MomentC);
    if (v.heading > 360) v.heading = static_cast<float>(v.heading - 360.0);
    if (v.heading < 0) v.heading = static_cast<float>(v.heading + 360.0);
  }

  return speedReversed;
}

}  // namespace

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

void SetInputsView(PhysicsInputs& in, double width, double height) {
  View view;
  SetViewGeometry(view, width, height);
  in.RightWall = view.RightWall;
  in.Ceiling = view.Ceiling;
}

}  // namespace velk
