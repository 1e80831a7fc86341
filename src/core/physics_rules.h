// The rules of phases B and C of the physics step, each written once as a template over a
// lane type: ScalarLanes (one document, plain C++ numbers) for the single step, and the
// vector lanes of batch_lanes.h (many documents side by side) for the batch step. Both
// steps therefore apply every rule by the same expression, operation for operation.
//
// A lane type L provides:
//   Real   double lanes; positions and lengths are floats held in them (exact both ways)
//   Float  float lanes (the heading), Int  32-bit integer lanes (the muscle windows)
//   RealMask / IntMask  the results of comparing Real / Float or Int lanes
//   Wall   64-bit integer lanes, Auto Reverse's wall memory
//   Sel(m, a, b)  a where the mask is set, b elsewhere; the bits pass unchanged
//   Round(x)      x rounded to float and held as a double again
//   ToReal, ToFloat, Sqrt (correctly rounded), Abs (of Int and Float lanes; a Float's sign
//                 bit cleared), Splat (one value in every lane)
//   Any(m)        whether any lane of an IntMask is set
//   MayApply(m)   false only when no lane of a RealMask is set; a lane type may answer
//                 true always where a test costs more than the blends it would save
//
// NaNs: an invalid operation makes the processor's own NaN, and arithmetic passes a NaN
// operand on unchanged; only a negation flips its sign. Where two NaNs that differ meet in
// a commutative operation, the result is the NaN of whichever operand the compiler put
// first, and the single step and the vector builds may order them differently. So no
// velocity is negated where it may be a NaN: the bounce that reverses them is negated once
// per step, a NaN kept as it is (FromSettings). A wheel's spin is negated, and only the
// heading reads it: every NaN heading is given the positive sign.
//
// Every conversion to float rounds to nearest, halves to even, as static_cast<float> does.
// Comparisons of floats held in doubles order them as the floats do. A float sum or
// difference computed in double and then rounded is the float operation's result, since
// double rounding cannot err for one addition of 24-bit numbers at 53 bits.
//
// Everything here has internal linkage and calls nothing from the standard library: each
// instruction set's build of the batch step gets a copy of its own, so no function compiled
// for one instruction set can stand in for another's.
#pragma once

#include <cstdint>

#include "core/blocks.h"

#define VELK_RULE inline __attribute__((always_inline))

namespace velk::rules {
namespace {

// ---- The one-lane type: a document on its own ----------------------------------------
struct ScalarLanes {
  using Real = double;
  using Float = float;
  using Int = std::int32_t;
  using Wall = std::int64_t;
  using RealMask = bool;
  using IntMask = bool;

  template <typename T>
  static VELK_RULE T Sel(bool m, T a, T b) {
    return m ? a : b;
  }
  static VELK_RULE Real Round(Real x) { return static_cast<float>(x); }
  static VELK_RULE Real ToReal(Float x) { return x; }
  static VELK_RULE Real ToReal(Int x) { return x; }
  static VELK_RULE Float ToFloat(Real x) { return static_cast<float>(x); }
  static VELK_RULE Real Sqrt(Real x) { return __builtin_sqrt(x); }
  static VELK_RULE Int Abs(Int x) { return x < 0 ? -x : x; }
  static VELK_RULE Float Abs(Float x) { return __builtin_fabsf(x); }
  template <typename T>
  static VELK_RULE T Splat(T x) {
    return x;
  }
  static VELK_RULE bool Any(bool m) { return m; }
  // One lane: a branch skips what the blends would keep as it was.
  static VELK_RULE bool MayApply(bool m) { return m; }
};

// ---- Bounds of the contact tests -----------------------------------------------------
// Rounding a double to float (to nearest, ties to even) is monotonic, so float(x) < c, for
// a float or infinite c, holds exactly for the doubles x below one bound: the midpoint m
// between c and the float below it, where a tie goes to the even one of the two. So
// float(x) < c is x < m when c is even, and x <= m, that is x below the next double, when
// the float below is. The midpoint of two floats is exact in double; an infinity counts
// as 2^128, the next step past the largest float.
constexpr double BoundValue(float f) {
  if (f == __builtin_inff()) return 0x1p128;
  if (f == -__builtin_inff()) return -0x1p128;
  return f;
}
constexpr double Below(float c) {
  if (c != c) return c;                  // nothing is below NaN
  if (c == -__builtin_inff()) return c;  // nor below -inf
  // The float below c: one step down in magnitude above 0, up in magnitude below it.
  const std::uint32_t bits = __builtin_bit_cast(std::uint32_t, c);
  const float lo = c == 0  ? -__builtin_bit_cast(float, std::uint32_t{1})
                   : c > 0 ? __builtin_bit_cast(float, bits - 1)
                           : __builtin_bit_cast(float, bits + 1);
  const double mid = (BoundValue(lo) + BoundValue(c)) / 2;  // never 0
  if ((bits & 1) == 0) return mid;                          // a tie rounds to c
  // The next double above mid.
  const std::uint64_t m = __builtin_bit_cast(std::uint64_t, mid);
  return __builtin_bit_cast(double, mid > 0 ? m + 1 : m - 1);
}
// float(x) > c exactly when x > Above(c): rounding is symmetric about 0.
constexpr double Above(float c) { return -Below(-c); }

// ---- Constants ----------------------------------------------------------------------
// The float nearest 0.1: gravity acts above it; the floor and the left wall catch what
// rounds to below it.
constexpr double kNear = static_cast<double>(0.1f);
constexpr double kNearBelow = Below(0.1f);

// The per-lane values of one step, as StepConstants (core/physics.h) holds them for one
// document: the settings' constants, the bounds of the contact tests, Auto Reverse.
template <class L>
struct StepLanes {
  typename L::Real gravityStep, windStep, airKeep, bounceBack, keepPlain;
  typename L::Real leftLimit, rightLimit, rightWall, ceilingLimit, ceilingY;
  typename L::RealMask autoReverse;
};

// ---- Phase B: the muscle extension and the spring of one link ------------------------
// The muscle's extension pushr and the effective rest length of a link at cycle position
// pos (within 0..200 after phase A). The pulse is a triangle of half-width S centred on
// the timing T on the 200-unit cycle; three windows are tested in order and a later one
// overrides an earlier one's distance d. With u = pos - T: direct, T - S < pos < T + S,
// is |u| < S, d = |u|; running past the end, pos < T + S - 200, is u + 200 < S,
// d = |(T - 200) - pos| = |u + 200|; starting before the beginning, pos > T - S + 200, is
// 200 - u < S, d = |(T + 200) - pos| = |200 - u|. As pos <= 200, pos < T + S - 200
// already implies T + S > 200, and as pos >= 0, pos > T - S + 200 implies T - S < 0.
// Plain 32-bit integers: no 16-bit overflow.
// The link's fields come from its storage `at`, each read only where it is needed:
// at.Timing() and at.Span() (Int lanes), at.Leng() (Float), and the strength, the span and
// the rest length as doubles, at.StrenReal(), at.SpanReal() and at.LengReal() (exact
// conversions, which a storage may hold ready), needed only by a lane inside a window.
template <class L, class Storage>
VELK_RULE typename L::Float MuscleLengthAt(typename L::Int pos, const Storage& at,
                                           typename L::IntMask paused, typename L::Float& pushr) {
  using Int = typename L::Int;
  const Int S = at.Span();
  const Int u = pos - at.Timing();
  const Int direct = L::Abs(u), past = u + 200, before = 200 - u;
  Int d = L::Sel(direct < S, direct, L::Splat(std::int32_t{-1}));
  d = L::Sel(past < S, L::Abs(past), d);
  d = L::Sel(before < S, L::Abs(before), d);
  const typename L::IntMask on = (S != 0) & (d >= 0);  // S = 0 has no window: no d / S
  // (stren * (1 - d/S)) rounded to float, then / 30 * Leng rounded to float. Lanes without
  // a window compute a value the blend throws away; when no lane has one, as for a plain
  // link most of the cycle, the two divisions are left out.
  pushr = L::Splat(0.0f);
  const typename L::Float leng = at.Leng();
  if (L::Any(on)) {
    const typename L::Real pulse = L::Round(at.StrenReal() * (1.0 - L::ToReal(d) / at.SpanReal()));
    pushr = L::Sel(on, L::ToFloat(pulse / 30.0 * at.LengReal()), L::Splat(0.0f));
  }
  // Leng + pushr rounded to float, a float addition; a paused cycle uses the plain Leng.
  return L::Sel(paused, leng, leng + pushr);
}

// The same rule for a link given by its values: timing T, half-width S, strength stren()
// (read only where needed) and rest length leng, converted to double where the rule asks.
template <class L, class Strength>
VELK_RULE typename L::Float MuscleLength(typename L::Int pos, typename L::Int T, typename L::Int S,
                                         Strength stren, typename L::Float leng,
                                         typename L::IntMask paused, typename L::Float& pushr) {
  struct Values {
    typename L::Int T, S;
    Strength& stren;
    typename L::Float leng;
    VELK_RULE typename L::Int Timing() const { return T; }
    VELK_RULE typename L::Int Span() const { return S; }
    VELK_RULE typename L::Float Leng() const { return leng; }
    VELK_RULE typename L::Real StrenReal() const { return L::ToReal(stren()); }
    VELK_RULE typename L::Real SpanReal() const { return L::ToReal(S); }
    VELK_RULE typename L::Real LengReal() const { return L::ToReal(leng); }
  };
  return MuscleLengthAt<L>(pos, Values{T, S, stren, leng}, paused, pushr);
}

// A link of effective rest length len between ends a and b acting as a spring on their
// predicted positions (position plus velocity): each end's velocity changes by
// (f / 2) * Tens, written f * (Tens / 2), the same number (the product of two floats is
// exact in double and halving is exact). Coincident predicted ends (dist 0) have no
// direction, and an infinite or NaN distance, or a ratio beyond the float range, would
// make the velocities non-finite: such a link gives no force this step.
template <class L>
VELK_RULE void Spring(typename L::Real xa, typename L::Real ya, typename L::Real& mxa,
                      typename L::Real& mya, typename L::Real xb, typename L::Real yb,
                      typename L::Real& mxb, typename L::Real& myb, typename L::Real len,
                      typename L::Real halfTens) {
  using Real = typename L::Real;
  const Real dx = (xb + mxb) - (xa + mxa);  // differences in double
  const Real dy = (yb + myb) - (ya + mya);
  const Real dist = L::Round(L::Sqrt(dx * dx + dy * dy));  // rounded to float
  const Real r = L::Round((dist - len) / dist);            // rounded to float
  // (r - r) is +0 for a finite r and NaN otherwise, so the sum is dist or NaN: the test
  // holds for a positive distance and a finite ratio only.
  const typename L::RealMask ok = (r - r) + dist > 0.0;
  if (!L::MayApply(ok)) return;
  const Real hx = L::Round(dx * r) * halfTens;  // fx rounded to float, times Tens / 2
  const Real hy = L::Round(dy * r) * halfTens;
  mxa = L::Sel(ok, mxa + hx, mxa);
  mya = L::Sel(ok, mya + hy, mya);
  mxb = L::Sel(ok, mxb - hx, mxb);
  myb = L::Sel(ok, myb - hy, myb);
}

// ---- Phase C: one vertex -------------------------------------------------------------
// The state phase C changes, positions held as doubles. The wheel's radius and flag and
// the heading are read from the vertex's storage only where the rules need them (Radius(),
// Wheel() and Heading() of the caller's accessor), so that no register holds them before.
template <class L>
struct VertexLanes {
  typename L::Real X, Y, MomentX, MomentY, MomentC;
};

// Auto Reverse through phase C: the wall that reversed the cycle last (2 left, 1 right,
// 0 none), whether it fired in this step, and whether it fired an odd number of times
// (the speed is negated once per reversal).
template <class L>
struct WallMemory {
  typename L::Wall lastWall;
  typename L::RealMask fired, flipped;
};

// The first contact with a side wall other than the one that reversed the cycle last
// reverses it again; it takes effect in the next phase A.
template <class L>
VELK_RULE void AutoReverseAt(typename L::RealMask contact, std::int64_t wall, const StepLanes<L>& k,
                             WallMemory<L>& w) {
  const typename L::RealMask fire = contact & k.autoReverse & (w.lastWall != wall);
  w.lastWall = L::Sel(fire, L::Splat(wall), w.lastWall);
  w.fired = w.fired | fire;
  w.flipped = w.flipped ^ fire;
}

// One contact row, where m holds: the position is put onto the surface, the velocity
// across it is reversed and scaled by the bounce (whatever its direction, so a vertex still
// within 0.1 of a surface while moving away from it is sent back), the velocity along it
// keeps `keep` of itself, and a wheel's spin becomes the velocity along it after the
// friction (negated where kNegateSpin): set, not added. The reversal is the product with
// bounceBack = -WallBounce, the same number as -(WallBounce * across) unless it is a NaN.
template <class L, bool kNegateSpin>
VELK_RULE void Contact(typename L::RealMask m, typename L::Real& position, typename L::Real surface,
                       typename L::Real& across, typename L::Real& along, typename L::Real keep,
                       typename L::Real bounceBack, typename L::Real& spin) {
  if (!L::MayApply(m)) return;
  position = L::Sel(m, surface, position);
  across = L::Sel(m, bounceBack * across, across);
  along = L::Sel(m, along * keep, along);
  spin = L::Sel(m, kNegateSpin ? -along : along, spin);
}

// One block's contact with a vertex that stood at (px, py) before its move, after the floor,
// wall and ceiling rows and the blocks before this one; candidate: the lanes that test this
// block (it lies near them). The move's swept box, from (px, py) to where the vertex is
// now and grown by R, meets the block grown by 0.1: the vertex touches it. Where it stood
// before its move picks the face, in this order: above the top (within 0.1 below it), the
// top; left of the left side, the left side; right of the right side, the right side;
// below the bottom, the bottom; a vertex that stood inside the block goes onto its top.
// The face acts when the vertex now lies within 0.1 of it or beyond it.
// Each face acts as the contact row it faces: the top as the floor, the left side as the
// right wall, the right side as the left wall, the bottom as the ceiling.
template <class L>
VELK_RULE typename L::RealMask BlockContact(const BlockFaces& b, typename L::RealMask candidate,
                                            typename L::Real px, typename L::Real py,
                                            typename L::Real R, VertexLanes<L>& v,
                                            typename L::Real keep, typename L::Real bounceBack,
                                            typename L::Real& spin) {
  using Real = typename L::Real;
  using RealMask = typename L::RealMask;
  const Real x0 = L::Sel(px < v.X, px, v.X), x1 = L::Sel(px > v.X, px, v.X);
  const Real y0 = L::Sel(py < v.Y, py, v.Y), y1 = L::Sel(py > v.Y, py, v.Y);
  const RealMask touched = candidate & (x1 + R > b.touchLeft) & (x0 - R < b.touchRight) &
                           (y1 + R > b.touchBottom) & (y0 - R < b.touchTop);
  if (!L::MayApply(touched)) return touched;
  const RealMask above = py - R > b.fromTop;
  const RealMask fromLeft = (!above) & (px + R < b.fromLeft);
  const RealMask fromRight = (!above) & (!fromLeft) & (px - R > b.fromRight);
  const RealMask fromBelow = (!above) & (!fromLeft) & (!fromRight) & (py + R < b.fromBottom);
  const RealMask fromTop = (!fromLeft) & (!fromRight) & (!fromBelow);
  // The face acts only while the vertex lies within 0.1 of it or beyond it: one that
  // leaves a face goes free, as from the floor.
  const RealMask top = touched & fromTop & (v.Y - R < b.touchTop);
  const RealMask left = touched & fromLeft & (v.X + R > b.touchLeft);
  const RealMask right = touched & fromRight & (v.X - R < b.touchRight);
  const RealMask below = touched & fromBelow & (v.Y + R > b.touchBottom);
  Contact<L, true>(top, v.Y, L::Round(b.top + R), v.MomentY, v.MomentX, keep, bounceBack, spin);
  Contact<L, true>(left, v.X, L::Round(b.left - R), v.MomentX, v.MomentY, keep, bounceBack, spin);
  Contact<L, false>(right, v.X, L::Round(b.right + R), v.MomentX, v.MomentY, keep, bounceBack,
                    spin);
  Contact<L, false>(below, v.Y, L::Round(b.bottom - R), v.MomentY, v.MomentX, keep, bounceBack,
                    spin);
  return top | left | right | below;
}

// After the blocks in file order, a vertex whose centre still lies more than 0.1 inside a
// block near it (overlapping blocks can put it there) goes onto the top of the first such
// block in file order, as the top's contact puts it, and again until no near block holds
// it. Each round raises it onto a top above where it was, so no block holds it twice.
// near[0..count) are the blocks near the vertex in file order, with the lanes each lies
// near (left < hi and right > lo). Only a vertex that a block's contact moved in this step
// can lie inside one: one that none moved stood where the rows left it, inside no block,
// or that block's own contact would have moved it.
template <class L>
VELK_RULE void SettleOutOfBlocks(const BlockFaces* const* near, int count, typename L::Real lo,
                                 typename L::Real hi, typename L::Real R, VertexLanes<L>& v,
                                 typename L::Real keep, typename L::Real bounceBack,
                                 typename L::Real& spin) {
  using RealMask = typename L::RealMask;
  for (;;) {
    RealMask moved{};
    for (int i = 0; i < count; ++i) {
      const BlockFaces& b = *near[i];
      const RealMask inside = (b.left < hi) & (b.right > lo) & (!moved) & (v.X > b.insideLeft) &
                              (v.X < b.insideRight) & (v.Y > b.insideBottom) & (v.Y < b.insideTop);
      if (!L::Any(inside)) continue;
      Contact<L, true>(inside, v.Y, L::Round(b.top + R), v.MomentY, v.MomentX, keep, bounceBack,
                       spin);
      moved = moved | inside;
    }
    if (!L::Any(moved)) return;
  }
}

// The blocks of a step without any: nothing near any vertex.
struct NoBlocks {
  template <class Real, class F>
  VELK_RULE void forEachNear(Real, Real, F&&) const {}
};

// Gravity, release, wind and air, the held vertex, the move, the contacts and the wheel's
// heading of one vertex, in this order, each on what the previous one left; returns the
// new heading. released: let go by the mouse, starting from rest; held: kept still by the
// mouse (tested only where anyHeld); at.Radius(): the wheel radius, made positive;
// at.Wheel(): the vertex has a wheel. kWalls, kCeiling: the side walls and the ceiling
// stand in some lane (in a lane without them the bounds let no value pass).
// blocks.forEachNear(lo, hi, f) calls f(faces, candidate) for the blocks near the lanes in
// file order, where lo and hi are the lanes' (x0 - R) - 1 and (x1 + R) + 1 of the move's
// swept box after the rows, and candidate holds the lanes for which left < hi and
// right > lo.
template <class L, bool kWalls, bool kCeiling, class Storage, class Blocks = NoBlocks>
VELK_RULE typename L::Float MoveVertex(const Storage& at, VertexLanes<L>& v,
                                       typename L::RealMask released, bool anyHeld,
                                       typename L::RealMask held, const StepLanes<L>& k,
                                       WallMemory<L>& w, const Blocks& blocks = {}) {
  using Real = typename L::Real;
  using Float = typename L::Float;
  using RealMask = typename L::RealMask;
  const Real zero = L::Splat(0.0);

  // Gravity above 0.1 (float, strict), judged by the vertex's own height.
  const RealMask up = v.Y > kNear;
  if (L::MayApply(up)) v.MomentY = L::Sel(up, v.MomentY - k.gravityStep, v.MomentY);
  // Let go by the mouse: start from rest; MomentC is kept.
  if (L::MayApply(released)) {
    v.MomentX = L::Sel(released, zero, v.MomentX);
    v.MomentY = L::Sel(released, zero, v.MomentY);
  }
  // Wind and air friction; the spin is not damped.
  v.MomentX = (v.MomentX + k.windStep) * k.airKeep;
  v.MomentY = v.MomentY * k.airKeep;
  // The vertex held by the mouse keeps zero velocity.
  if (anyHeld) {
    v.MomentX = L::Sel(held, zero, v.MomentX);
    v.MomentY = L::Sel(held, zero, v.MomentY);
  }
  // Move; each position rounded to float.
  const Real px = v.X, py = v.Y;
  v.X = L::Round(v.X + v.MomentX);
  v.Y = L::Round(v.Y + v.MomentY);

  // (1 - c) as a float: c = WallFriction without a wheel, 0 with one (a wheel slides along
  // every surface without friction). wc is the spin the last contact gives a wheel.
  const Real R = at.Radius();
  const RealMask wheel = at.Wheel();
  const Real keep = L::Sel(wheel, L::Splat(1.0), k.keepPlain);
  Real wc = v.MomentC;

  // Contacts in order. The sums and differences of the tests are rounded to float and
  // compared strictly with a float limit c; as rounding is monotonic, float(x) < c holds
  // exactly when x is below the double where rounding reaches c (Below and Above), so
  // each sum is compared unrounded.
  RealMask m = v.Y - R < kNearBelow;  // floor
  Contact<L, true>(m, v.Y, R, v.MomentY, v.MomentX, keep, k.bounceBack, wc);
  if constexpr (kWalls) {
    m = v.X - R < k.leftLimit;  // left wall
    Contact<L, false>(m, v.X, R, v.MomentX, v.MomentY, keep, k.bounceBack, wc);
    AutoReverseAt<L>(m, 2, k, w);
    m = v.X + R > k.rightLimit;  // right wall, at RightWall - R rounded to float
    Contact<L, true>(m, v.X, L::Round(k.rightWall - R), v.MomentX, v.MomentY, keep, k.bounceBack,
                     wc);
    AutoReverseAt<L>(m, 1, k, w);
  }
  if constexpr (kCeiling) {
    m = v.Y + R > k.ceilingLimit;  // ceiling, at Ceiling - R rounded to float
    Contact<L, false>(m, v.Y, L::Round(k.ceilingY - R), v.MomentY, v.MomentX, keep, k.bounceBack,
                      wc);
  }
  // The blocks near the move, in file order, each once.
  {
    const Real x0 = L::Sel(px < v.X, px, v.X), x1 = L::Sel(px > v.X, px, v.X);
    const Real lo = (x0 - R) - 1.0, hi = (x1 + R) + 1.0;
    const BlockFaces* near[MaxBlocks];
    int count = 0;
    RealMask moved{};
    blocks.forEachNear(lo, hi, [&](const BlockFaces& b, RealMask lanes) {
      near[count++] = &b;
      moved = moved | BlockContact<L>(b, lanes, px, py, R, v, keep, k.bounceBack, wc);
    });
    if (L::Any(moved)) SettleOutOfBlocks<L>(near, count, lo, hi, R, v, keep, k.bounceBack, wc);
  }
  v.MomentC = L::Sel(wheel, wc, v.MomentC);

  // Heading: add the spin rounded to float, then wrap once each way (360 and 0 kept). The
  // wraps, (heading -+ 360) in double rounded to float, are float operations: 360 is a
  // float, and one rounding at 53 bits then at 24 is one rounding at 24. A NaN heading and a
  // NaN spin may differ in sign (a negated spin), so a NaN takes the upper wrap, where |h|
  // (which is h above 360) gives it the positive sign.
  Float h = L::ToFloat(L::ToReal(at.Heading()) + v.MomentC);
  h = L::Sel(h <= 360.0f, h, L::Abs(h) - 360.0f);
  return L::Sel(h < 0.0f, h + 360.0f, h);
}

}  // namespace
}  // namespace velk::rules
