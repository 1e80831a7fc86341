// The rules of the physics step are one template each, instantiated by the single step with
// one lane and by the batch step with vectors of lanes: here each rule runs on random and
// boundary inputs through both lane types, and every vector lane must hold the bits the
// one-lane instantiation gives for that lane's inputs. The bounds of the contact tests
// must decide every comparison as the float rounding they stand for.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

// Defined ahead of the include so that batch_lanes.h is read with the macro in place. The tests
// themselves take their lane count from Vec::kWidth, not from this number.
#define VELK_BATCH_WIDTH 4
#include "batch_lanes.h"
#include "physics_rules.h"

namespace velk {
namespace {

using rules::ScalarLanes;
using Vec = rules::VectorLanes;
constexpr int W = Vec::kWidth;
using Rng = std::mt19937;

// Each call builds a fresh distribution, so no state lives outside the generator and a failing
// round comes back with the same seed on the same standard library. The range is half open: hi is
// not meant to come out.
double Uniform(Rng& rng, double lo, double hi) {
  return std::uniform_real_distribution<double>(lo, hi)(rng);
}
// Both ends are included, unlike the real-valued draw.
int Int(Rng& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
bool Chance(Rng& rng, double p) { return Uniform(rng, 0, 1) < p; }
// The rounding to float comes after the draw, so the result may equal hi. Where it is stored in a
// double, that double holds an exact float value.
float AsFloat(Rng& rng, double lo, double hi) { return static_cast<float>(Uniform(rng, lo, hi)); }

// Comparing bits instead of values tells -0.0 from 0.0 and lets a NaN match an identical NaN; ==
// would miss the first and fail on the second.
std::uint64_t Bits(double v) { return std::bit_cast<std::uint64_t>(v); }
std::uint32_t Bits(float v) { return std::bit_cast<std::uint32_t>(v); }

// Lanes from per-lane values.
Vec::Real Reals(const double (&v)[W]) {
  Vec::Real r;
  for (int j = 0; j < W; ++j) r[j] = v[j];
  return r;
}
Vec::Float Floats(const float (&v)[W]) {
  Vec::Float r;
  for (int j = 0; j < W; ++j) r[j] = v[j];
  return r;
}
Vec::Int Ints(const int (&v)[W]) {
  Vec::Int r;
  for (int j = 0; j < W; ++j) r[j] = v[j];
  return r;
}
// True becomes -1, which sets every bit of an integer lane, and false becomes 0. The result serves
// for the released and held flags and for the wheel mask.
Vec::Wall Masks(const bool (&v)[W]) {
  Vec::Wall r;
  for (int j = 0; j < W; ++j) r[j] = v[j] ? -1 : 0;
  return r;
}

TEST(PhysicsRules, MuscleLengthIsTheSameRuleInEveryLane) {
  Rng rng(3);
  long extended = 0;
  for (int round = 0; round < 4000; ++round) {
    int pos[W], T[W], S[W];
    float stren[W], leng[W];
    bool paused[W];
    for (int j = 0; j < W; ++j) {
      pos[j] = Int(rng, 0, 200);
      T[j] = Int(rng, -60, 260);
      // About a tenth of the half-widths are zero and another 9 percent negative, so the
      // degenerate pulses are compared as well as the ordinary ones.
      S[j] = Chance(rng, 0.1) ? 0 : Chance(rng, 0.1) ? -Int(rng, 1, 50) : Int(rng, 1, 120);
      // A strength of -0.0 makes the sign of a zero result matter, which the bit comparison below
      // would notice.
      stren[j] = Chance(rng, 0.2) ? -0.0f : AsFloat(rng, -60, 60);
      leng[j] = Chance(rng, 0.05) ? -AsFloat(rng, 1, 200) : AsFloat(rng, 1, 200);
      paused[j] = Chance(rng, 0.2);
    }
    Vec::Float pushr;
    Vec::IntMask pausedLanes;
    for (int j = 0; j < W; ++j) pausedLanes[j] = paused[j] ? -1 : 0;
    // The strength goes in as a callable in both instantiations, while the extension comes back
    // through the last argument and the length as the return value.
    const Vec::Float len = rules::MuscleLength<Vec>(
        Ints(pos), Ints(T), Ints(S), [&] { return Floats(stren); }, Floats(leng), pausedLanes,
        pushr);
    for (int j = 0; j < W; ++j) {
      float one = 0;
      const float expected = rules::MuscleLength<ScalarLanes>(
          pos[j], T[j], S[j], [&] { return stren[j]; }, leng[j], paused[j], one);
      ASSERT_EQ(Bits(pushr[j]), Bits(one)) << "round " << round << " lane " << j;
      ASSERT_EQ(Bits(len[j]), Bits(expected)) << "round " << round << " lane " << j;
      extended += one != 0;
    }
  }
  // Guards against a vacuous pass: of the 16000 muscles drawn, more than 1000 must have a nonzero
  // extension, or the lanes would mostly have agreed on zero.
  EXPECT_GT(extended, 1000);
}

// The extension of a muscle of timing 180, half-width 40, strength 30 and rest length 100,
// in both lane types, against the triangle of the pulse.
TEST(PhysicsRules, MuscleLengthFollowsThePulse) {
  struct Case {
    int pos;
    float pushr;
  };
  // The expected extension falls in a straight line from 100 at position 180 to 0 at a distance of
  // 40. Position 160 is 20 away and gives 50; 141 is 39 away and gives 100 * 1/40 = 2.5. The pulse
  // wraps round a cycle of 200: position 10 counts as 210, 30 past the peak, and gives 25, while
  // 20 counts as 220 and gives 0.
  const Case cases[] = {{180, 100}, {160, 50}, {200, 50}, {10, 25}, {20, 0}, {140, 0}, {141, 2.5f}};
  for (const Case& c : cases) {
    // No case expects -1, so a rule that left the extension unwritten would fail here.
    float pushr = -1;
    const float len = rules::MuscleLength<ScalarLanes>(
        c.pos, 180, 40, [] { return 30.0f; }, 100.0f, false, pushr);
    EXPECT_EQ(pushr, c.pushr) << "at " << c.pos;
    EXPECT_EQ(len, 100 + c.pushr) << "at " << c.pos;
    Vec::Float lanes;
    rules::MuscleLength<Vec>(
        Vec::Splat(std::int32_t{c.pos}), Vec::Splat(std::int32_t{180}),
        Vec::Splat(std::int32_t{40}), [] { return Vec::Splat(30.0f); }, Vec::Splat(100.0f),
        Vec::IntMask{}, lanes);
    for (int j = 0; j < W; ++j) EXPECT_EQ(lanes[j], c.pushr) << "at " << c.pos;
  }
}

TEST(PhysicsRules, SpringIsTheSameRuleInEveryLane) {
  Rng rng(5);
  long pushed = 0, skipped = 0;
  for (int round = 0; round < 4000; ++round) {
    double xa[W], ya[W], xb[W], yb[W], mxa[W], mya[W], mxb[W], myb[W], len[W], halfTens[W];
    for (int j = 0; j < W; ++j) {
      xa[j] = AsFloat(rng, -50, 700);
      ya[j] = AsFloat(rng, -50, 400);
      // In a tenth of the links both ends share one point, which leaves the link without a
      // direction; the momenta start out equal too.
      const bool coincide = Chance(rng, 0.1);
      xb[j] = coincide ? xa[j] : AsFloat(rng, -50, 700);
      yb[j] = coincide ? ya[j] : AsFloat(rng, -50, 400);
      mxa[j] = Uniform(rng, -5, 5);
      mya[j] = Uniform(rng, -5, 5);
      mxb[j] = coincide ? mxa[j] : Uniform(rng, -5, 5);
      myb[j] = coincide ? mya[j] : Uniform(rng, -5, 5);
      // Non-finite momenta go in on one end only. They must neither disturb the neighbouring lanes
      // nor come out with different bits.
      if (Chance(rng, 0.05)) mxb[j] = std::numeric_limits<double>::infinity();
      if (Chance(rng, 0.05)) myb[j] = std::numeric_limits<double>::quiet_NaN();
      if (Chance(rng, 0.03)) xb[j] = xa[j] + 1e-30;  // a ratio beyond the float range
      len[j] = AsFloat(rng, -20, 300);
      halfTens[j] = 0.5 * AsFloat(rng, 0, 2);
    }
    // Spring updates the momenta in place, so both lane types work on copies. The arrays keep the
    // values from before the call, which the scalar run and the test for movement still need.
    Vec::Real vmxa = Reals(mxa), vmya = Reals(mya), vmxb = Reals(mxb), vmyb = Reals(myb);
    rules::Spring<Vec>(Reals(xa), Reals(ya), vmxa, vmya, Reals(xb), Reals(yb), vmxb, vmyb,
                       Reals(len), Reals(halfTens));
    for (int j = 0; j < W; ++j) {
      double a[2] = {mxa[j], mya[j]}, b[2] = {mxb[j], myb[j]};
      rules::Spring<ScalarLanes>(xa[j], ya[j], a[0], a[1], xb[j], yb[j], b[0], b[1], len[j],
                                 halfTens[j]);
      ASSERT_EQ(Bits(vmxa[j]), Bits(a[0])) << "round " << round << " lane " << j;
      ASSERT_EQ(Bits(vmya[j]), Bits(a[1])) << "round " << round << " lane " << j;
      ASSERT_EQ(Bits(vmxb[j]), Bits(b[0])) << "round " << round << " lane " << j;
      ASSERT_EQ(Bits(vmyb[j]), Bits(b[1])) << "round " << round << " lane " << j;
      // Only the first end is looked at, and each lane counts as either pushed or skipped, so the
      // two totals add up to 16000.
      const bool moved = Bits(a[0]) != Bits(mxa[j]) || Bits(a[1]) != Bits(mya[j]);
      pushed += moved;
      skipped += !moved;
    }
  }
  // Most links pull or push; those without a direction or a finite ratio give no force.
  EXPECT_GT(pushed, 10000);
  EXPECT_GT(skipped, 500);
}

// A vertex's wheel and heading, one lane or four.
template <class Lanes>
struct Fields {
  typename Lanes::Real radius;
  typename Lanes::RealMask wheel;
  typename Lanes::Float heading;
  typename Lanes::Real Radius() const { return radius; }
  typename Lanes::RealMask Wheel() const { return wheel; }
  typename Lanes::Float Heading() const { return heading; }
};

// One vertex's phase C in four lanes and alone, with the walls and the ceiling standing or
// not in each combination the steps instantiate.
template <bool kWalls, bool kCeiling>
void CompareMoveVertex(unsigned seed, long& contacts, long& reversals) {
  Rng rng(seed);
  for (int round = 0; round < 3000; ++round) {
    rules::VertexLanes<ScalarLanes> one[W];
    rules::StepLanes<ScalarLanes> k[W];
    rules::WallMemory<ScalarLanes> wall[W];
    bool released[W], held[W], wheel[W];
    double R[W];
    float heading[W];
    for (int j = 0; j < W; ++j) {
      // Positions on and right beside the contact limits. With walls, 0 lies below the left limit
      // while 0.1f lies just above it.
      static const double kEdges[] = {0, 0.1f, 0.1000001f, 636.9f, 637, 334.9f, 335};
      // The elements of a braced list are evaluated from left to right, so the order of the random
      // draws is fixed, as it would not be for function arguments.
      one[j] = {Chance(rng, 0.2) ? kEdges[Int(rng, 0, 6)] : AsFloat(rng, -30, 670),
                Chance(rng, 0.2) ? kEdges[Int(rng, 0, 6)] : AsFloat(rng, -20, 360),
                Uniform(rng, -4, 4), Chance(rng, 0.1) ? -0.0 : Uniform(rng, -4, 4),
                Uniform(rng, -10, 10)};
      heading[j] = Chance(rng, 0.1) ? 360.0f : AsFloat(rng, -20, 380);
      const double right = AsFloat(rng, 50, 1000), ceiling = AsFloat(rng, 40, 600);
      const float friction = AsFloat(rng, 0, 1);
      // An infinite limit stands for a missing left wall or ceiling, since no position is less
      // than -infinity or greater than +infinity. The other contact limits are taken 0.1 inside
      // the surface, rounded once to float and then turned into a double bound by Above.
      k[j] = {AsFloat(rng, -0.3, 1) * 1.5,
              AsFloat(rng, -3, 3) / 10.0,
              1.0 - AsFloat(rng, 0, 0.1),
              AsFloat(rng, 0, 1.2),
              static_cast<float>(1.0 - friction),
              kWalls ? rules::kNearBelow : -std::numeric_limits<double>::infinity(),
              rules::Above(static_cast<float>(right - 0.1f)),
              right,
              kCeiling ? rules::Above(static_cast<float>(ceiling - 0.1f))
                       : std::numeric_limits<double>::infinity(),
              ceiling,
              Chance(rng, 0.7)};
      wall[j] = {Int(rng, 0, 2), false, false};
      released[j] = Chance(rng, 0.1);
      held[j] = Chance(rng, 0.1);
      wheel[j] = Chance(rng, 0.4);
      R[j] = wheel[j] ? Int(rng, 1, 30) : 0;
    }
    // The same inputs as lanes.
    rules::VertexLanes<Vec> lanes;
    rules::StepLanes<Vec> vk;
    // Value-initialised, so that fired and flipped start clear in every lane, as they do in the
    // scalar memory; only lastWall is copied in below.
    rules::WallMemory<Vec> vw{};
    bool anyHeld = false;
    for (int j = 0; j < W; ++j) {
      lanes.X[j] = one[j].X;
      lanes.Y[j] = one[j].Y;
      lanes.MomentX[j] = one[j].MomentX;
      lanes.MomentY[j] = one[j].MomentY;
      lanes.MomentC[j] = one[j].MomentC;
      // The two tables pair up by position, so their order must agree. A new field of StepLanes
      // needs an entry in both and a higher loop count, or its vector lanes stay unset.
      const double* from[] = {
          &k[j].gravityStep, &k[j].windStep,   &k[j].airKeep,   &k[j].bounceBack,   &k[j].keepPlain,
          &k[j].leftLimit,   &k[j].rightLimit, &k[j].rightWall, &k[j].ceilingLimit, &k[j].ceilingY};
      Vec::Real* to[] = {&vk.gravityStep,  &vk.windStep,  &vk.airKeep,    &vk.bounceBack,
                         &vk.keepPlain,    &vk.leftLimit, &vk.rightLimit, &vk.rightWall,
                         &vk.ceilingLimit, &vk.ceilingY};
      for (int f = 0; f < 10; ++f) (*to[f])[j] = *from[f];
      vk.autoReverse[j] = k[j].autoReverse ? -1 : 0;
      vw.lastWall[j] = wall[j].lastWall;
      // One flag for the whole vector: true as soon as a single lane is held. The one-lane call
      // further down passes held[j] for both arguments.
      anyHeld |= held[j];
    }
    Vec::Float vheading;
    for (int j = 0; j < W; ++j) vheading[j] = heading[j];
    const Vec::Float lanesHeading = rules::MoveVertex<Vec, kWalls, kCeiling>(
        Fields<Vec>{Reals(R), Masks(wheel), vheading}, lanes, Masks(released), anyHeld, Masks(held),
        vk, vw);
    for (int j = 0; j < W; ++j) {
      // The scalar call overwrites one[j], so the old state is kept to see whether the spin
      // changed.
      const rules::VertexLanes<ScalarLanes> before = one[j];
      const float oneHeading = rules::MoveVertex<ScalarLanes, kWalls, kCeiling>(
          Fields<ScalarLanes>{R[j], wheel[j], heading[j]}, one[j], released[j], held[j], held[j],
          k[j], wall[j]);
      SCOPED_TRACE(testing::Message() << "round " << round << " lane " << j);
      ASSERT_EQ(Bits(lanes.X[j]), Bits(one[j].X));
      ASSERT_EQ(Bits(lanes.Y[j]), Bits(one[j].Y));
      ASSERT_EQ(Bits(lanes.MomentX[j]), Bits(one[j].MomentX));
      ASSERT_EQ(Bits(lanes.MomentY[j]), Bits(one[j].MomentY));
      ASSERT_EQ(Bits(lanes.MomentC[j]), Bits(one[j].MomentC));
      ASSERT_EQ(Bits(lanesHeading[j]), Bits(oneHeading));
      ASSERT_EQ(vw.lastWall[j], wall[j].lastWall);
      ASSERT_EQ(vw.fired[j] != 0, wall[j].fired);
      ASSERT_EQ(vw.flipped[j] != 0, wall[j].flipped);
      // A wheel whose MomentC changed in any bit counts as a contact.
      contacts += wheel[j] && Bits(one[j].MomentC) != Bits(before.MomentC);
      reversals += wall[j].fired;
    }
  }
}

TEST(PhysicsRules, MoveVertexIsTheSameRuleInEveryLane) {
  long contacts = 0, reversals = 0;
  CompareMoveVertex<true, true>(11, contacts, reversals);
  CompareMoveVertex<true, false>(12, contacts, reversals);
  CompareMoveVertex<false, true>(13, contacts, reversals);
  CompareMoveVertex<false, false>(14, contacts, reversals);
  // A failed ASSERT in the helper leaves only the helper. Without this check the totals of a run
  // cut short would be judged too and add misleading failures.
  if (HasFatalFailure()) return;
  // Wheels met surfaces, and Auto Reverse fired.
  EXPECT_GT(contacts, 500);
  EXPECT_GT(reversals, 100);
}

// float(x) < c exactly when x < Below(c), and float(x) > c exactly when x > Above(c), for
// doubles around c: the ties either side, their neighbours, and c itself, over limits of
// every kind (even and odd significands, zero, subnormal, negative, huge, infinite).
TEST(PhysicsRules, ContactBoundsDecideAsTheFloatRounding) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  std::vector<float> limits = {0.1f,
                               0.0f,
                               -0.0f,
                               336.9f,
                               636.9f,
                               1e-40f,
                               -1e-40f,
                               std::numeric_limits<float>::denorm_min(),
                               -std::numeric_limits<float>::denorm_min(),
                               std::numeric_limits<float>::min(),
                               -2.5f,
                               std::numeric_limits<float>::max(),
                               -std::numeric_limits<float>::max(),
                               inf,
                               -inf};
  Rng rng(9);
  for (int n = 0; n < 400; ++n) limits.push_back(AsFloat(rng, -2000, 2000));
  // Moves each of the first ten limits one float toward zero, ten times over, so the order of the
  // list above decides which limits are nudged.
  for (int n = 0; n < 100; ++n) limits.push_back(std::nextafter(limits[n % 10], 0.0f));
  auto down = [](double v) { return std::nextafter(v, -std::numeric_limits<double>::infinity()); };
  auto up = [](double v) { return std::nextafter(v, std::numeric_limits<double>::infinity()); };
  long checked = 0;
  for (const float c : limits) {
    std::vector<double> xs = {c};
    for (float near : {std::nextafter(c, -inf), std::nextafter(c, inf)}) {
      if (std::isinf(near) || std::isinf(c)) continue;
      // The midpoint of two neighbouring floats is exact in a double, and there rounding goes to
      // the even significand. For c = -2.5f, which is even, the tie above it rounds back to c and
      // is not greater, while the next double up is. For an odd c the tie itself already rounds
      // away from c, so the bound must sit one double lower.
      const double tie = (static_cast<double>(c) + near) / 2;
      xs.insert(xs.end(), {tie, down(tie), up(tie), near, down(down(tie)), up(up(tie))});
    }
    // An infinite limit has no midpoints, so the values sit around 0x1.ffffffp127 instead, halfway
    // between the largest float and 2^128. That double rounds to infinity, and the one just below
    // it to the largest float.
    if (std::isinf(c))
      xs = {c,
            std::numeric_limits<double>::max(),
            0x1.ffffffp127,
            down(0x1.ffffffp127),
            up(0x1.ffffffp127),
            -0x1.ffffffp127};
    for (const double x : xs) {
      if (std::isnan(x)) continue;
      const float rounded = static_cast<float>(x);
      EXPECT_EQ(rounded < c, x < rules::Below(c)) << "x " << x << " c " << c;
      EXPECT_EQ(rounded > c, x > rules::Above(c)) << "x " << x << " c " << c;
      ++checked;
    }
  }
  // A limit with two finite neighbours contributes 13 values, so this fails if most limits were
  // skipped.
  EXPECT_GT(checked, 3000);
  // Nothing passes a NaN bound, nor the bound below -inf.
  const double nanBelow = rules::Below(std::numeric_limits<float>::quiet_NaN());
  EXPECT_FALSE(0.0 < nanBelow);
  EXPECT_FALSE(-std::numeric_limits<double>::infinity() < rules::Below(-inf));
  // Checked while compiling: the constant left limit lies under 0.1f by less than about 1e-7, so a
  // position of exactly 0.1f is not below it.
  static_assert(rules::kNearBelow < 0.1f && rules::kNearBelow > 0.0999999f);
}

}  // namespace
}  // namespace velk
