// The lock-step batch: loading documents into lanes, phase A per lane (a few scalar
// operations), the choice of the instruction set for phases B and C (batch_kernel_*.cpp),
// and storing a lane back into a document.
#include "core/batch_physics.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <iterator>
#include <limits>
#include <stdexcept>

#include "batch_kernel.h"

namespace velk {

static_assert(kBatchBlock == batch_kernel::kBlock);
static_assert(kBatchLanes % kBatchBlock == 0);

namespace {

// True for an index that may reach a table (1..200), as the single step tests it.
bool inTable(int i) { return i >= 1 && i <= TableSize; }

}  // namespace

namespace {

bool Supported(BatchIsa isa) {
  switch (isa) {
    case BatchIsa::Baseline:
      return true;
#if defined(VELK_BATCH_X86)
    case BatchIsa::Avx2:
      __builtin_cpu_init();
      return __builtin_cpu_supports("avx2");
    case BatchIsa::Avx512:
      __builtin_cpu_init();
      return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
             __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512bw");
#else
    case BatchIsa::Avx2:
    case BatchIsa::Avx512:
      return false;
#endif
  }
  return false;
}

}  // namespace

bool BatchIsaSupported(BatchIsa isa) {
  static const bool supported[] = {Supported(BatchIsa::Baseline), Supported(BatchIsa::Avx2),
                                   Supported(BatchIsa::Avx512)};
  const auto i = static_cast<std::size_t>(isa);
  return i < std::size(supported) && supported[i];
}

BatchIsa BestBatchIsa() {
  static const BatchIsa best = BatchIsaSupported(BatchIsa::Avx512) ? BatchIsa::Avx512
                               : BatchIsaSupported(BatchIsa::Avx2) ? BatchIsa::Avx2
                                                                   : BatchIsa::Baseline;
  return best;
}

const char* BatchIsaName(BatchIsa isa) {
  switch (isa) {
    case BatchIsa::Baseline:
      return "baseline";
    case BatchIsa::Avx2:
      return "avx2";
    case BatchIsa::Avx512:
      return "avx512";
  }
  return "baseline";
}

bool SameTopology(const Document& a, const Document& b) {
  for (int i = 1; i <= TableSize; ++i) {
    if ((a.Vertices[i].InUse == kTrue) != (b.Vertices[i].InUse == kTrue)) return false;
    const Link& la = a.Links[i];
    const Link& lb = b.Links[i];
    if ((la.InUse == kTrue) != (lb.InUse == kTrue)) return false;
    if (la.InUse == kTrue && (la.id1 != lb.id1 || la.id2 != lb.id2)) return false;
  }
  return true;
}

bool LoadBatch(PhysicsBatch& b, std::span<const Document> docs) {
  std::vector<const Document*> p;
  p.reserve(docs.size());
  for (const Document& d : docs) p.push_back(&d);
  return LoadBatch(b, p);
}

bool LoadBatch(PhysicsBatch& b, std::span<const Document* const> docs) {
  if (docs.empty()) return false;
  const Document& first = *docs.front();
  for (const Document* d : docs)
    if (!SameTopology(first, *d)) return false;

  // The vertices a step touches: live slots, and both ends of every live link whose ends
  // are both within the table (the single step reads and moves those even when free).
  std::array<bool, TableSize + 1> touched{};
  b.linkSlot.clear();
  for (int i = 1; i <= TableSize; ++i) {
    if (first.Vertices[i].InUse == kTrue) touched[i] = true;
    const Link& l = first.Links[i];
    if (l.InUse != kTrue) continue;
    b.linkSlot.push_back(static_cast<std::uint8_t>(i));
    if (inTable(l.id1) && inTable(l.id2)) touched[l.id1] = touched[l.id2] = true;
  }
  b.vertexSlot.clear();
  b.vertexLive.clear();
  b.vertexIndex.fill(-1);
  for (int i = 1; i <= TableSize; ++i) {
    if (!touched[i]) continue;
    b.vertexIndex[i] = static_cast<std::int16_t>(b.vertexSlot.size());
    b.vertexSlot.push_back(static_cast<std::uint8_t>(i));
    b.vertexLive.push_back(first.Vertices[i].InUse == kTrue ? 1 : 0);
  }
  b.linkA.clear();
  b.linkB.clear();
  for (const int k : b.linkSlot) {
    const Link& l = first.Links[k];
    // A link from a vertex to itself has predicted ends that coincide (dx = dy = 0, or NaN
    // when not finite), so the single step never lets it act either.
    const bool force = inTable(l.id1) && inTable(l.id2) && l.id1 != l.id2;
    b.linkA.push_back(force ? b.vertexIndex[l.id1] : std::int16_t{-1});
    b.linkB.push_back(force ? b.vertexIndex[l.id2] : std::int16_t{-1});
  }

  b.lanes = static_cast<int>(docs.size());
  b.padded = (b.lanes + kBatchBlock - 1) / kBatchBlock * kBatchBlock;
  const std::size_t P = b.padded;
  const std::size_t nv = b.vertexSlot.size() * P;
  const std::size_t nl = b.linkSlot.size() * P;
  for (auto* f : {&b.X, &b.Y, &b.MomentX, &b.MomentY, &b.MomentC, &b.radius}) f->assign(nv, 0);
  b.heading.assign(nv, 0);
  for (auto* f : {&b.HasWheel, &b.Released}) f->assign(nv, 0);
  b.wheel.assign(nv, 0);
  for (auto* f : {&b.Leng, &b.stren, &b.pushr}) f->assign(nl, 0);
  b.halfTens.assign(nl, 0);
  for (auto* f : {&b.timing, &b.pspan}) f->assign(nl, 0);
  for (auto* f : {&b.CyclePos, &b.LastWallHit}) f->assign(P, 0);
  b.MuscleSpeed.assign(P, 0);
  b.wholeSpeed.assign(P, 0);
  b.cycleStep.assign(P, 0);
  b.cycleFast = false;
  for (auto* f : {&b.gravityStep, &b.windStep, &b.airKeep, &b.bounce, &b.keepPlain, &b.rightWall,
                  &b.ceilingY, &b.leftLimit, &b.rightLimit, &b.ceilingLimit})
    f->assign(P, 0);
  b.inPaused.assign(P, 0);
  for (auto* f : {&b.inAutoReverse, &b.inHeld, &b.lastWall, &b.fired, &b.flipped}) f->assign(P, 0);
  b.inputs.clear();  // no inputs yet: the first step fills them
  b.reversed.assign(b.lanes, 0);
  b.anyReversed = false;
  b.stepped = false;
  b.anyReleased = false;

  // Lanes past the documents repeat the first one.
  for (std::size_t lane = 0; lane < P; ++lane) {
    const Document& d = *docs[lane < docs.size() ? lane : 0];
    for (std::size_t n = 0; n < b.vertexSlot.size(); ++n) {
      const Vertex& v = d.Vertices[b.vertexSlot[n]];
      const std::size_t o = n * P + lane;
      b.X[o] = v.X;
      b.Y[o] = v.Y;
      b.heading[o] = v.heading;
      b.MomentX[o] = v.MomentX;
      b.MomentY[o] = v.MomentY;
      b.MomentC[o] = v.MomentC;
      b.radius[o] = v.Radius;  // exact: a 16-bit integer
      b.HasWheel[o] = v.HasWheel;
      b.Released[o] = v.Released;
      if (b.vertexLive[n] && v.Released == kTrue) b.anyReleased = true;
    }
    for (std::size_t n = 0; n < b.linkSlot.size(); ++n) {
      const Link& l = d.Links[b.linkSlot[n]];
      const std::size_t o = n * P + lane;
      b.Leng[o] = l.Leng;
      b.halfTens[o] = 0.5 * l.Tens;  // exact: halving a float
      b.stren[o] = l.stren;
      b.pushr[o] = l.pushr;
      b.timing[o] = l.timing;
      b.pspan[o] = l.pspan;
    }
    b.CyclePos[lane] = d.CyclePos;
    b.LastWallHit[lane] = d.LastWallHit;
    b.MuscleSpeed[lane] = d.settings.MuscleSpeed;
    // Whole and within -200..200: Auto Reverse's negations keep it so.
    const float speed = d.settings.MuscleSpeed;
    b.wholeSpeed[lane] = std::trunc(speed) == speed && std::fabs(speed) <= CycleLength;
    // The step's constants from the settings, each the value its expression gives in the
    // single step.
    const PhysicsSettings& set = d.settings;
    b.gravityStep[lane] = static_cast<double>(set.Gravity) * 1.5;
    b.windStep[lane] = static_cast<double>(set.Wind) / 10;
    b.airKeep[lane] = 1.0 - static_cast<double>(set.Atmosphere);
    b.bounce[lane] = set.WallBounce;
    // (1 - c) formed as a float: c = WallFriction without a wheel (1 with one, in phase C).
    b.keepPlain[lane] = static_cast<float>(1.0 - static_cast<double>(set.WallFriction));
  }
  return true;
}

namespace {

// Rounding a double to float (to nearest, ties to even) is monotonic, so float(x) < c, for a
// float or infinite c, holds exactly for the doubles x below one bound: the midpoint m
// between c and the float below it, where a tie goes to the even one of the two. So
// float(x) < c is x < m when c is even, and x <= m, that is x < the next double, when the
// float below is. The midpoint of two floats is exact in double; an infinity counts as
// 2^128, the next step past the largest float.
double Below(float c) {
  if (std::isnan(c)) return c;  // nothing is below NaN
  if (c == -std::numeric_limits<float>::infinity()) return c;
  const float lo = std::nextafter(c, -std::numeric_limits<float>::infinity());
  auto value = [](float f) { return std::isinf(f) ? std::copysign(0x1p128, f) : double{f}; };
  const double mid = (value(lo) + value(c)) / 2;
  const bool tieToC = (std::bit_cast<std::uint32_t>(c) & 1) == 0;
  return tieToC ? mid : std::nextafter(mid, std::numeric_limits<double>::infinity());
}
// float(x) > c exactly when x > Above(c): rounding is symmetric about 0.
double Above(float c) { return -Below(-c); }

bool SameInputs(const PhysicsInputs& a, const PhysicsInputs& b) {
  return a.ceiling == b.ceiling && a.walls == b.walls && a.autoReverse == b.autoReverse &&
         a.paused == b.paused && a.heldVertex == b.heldVertex &&
         std::bit_cast<std::uint32_t>(a.RightWall) == std::bit_cast<std::uint32_t>(b.RightWall) &&
         std::bit_cast<std::uint32_t>(a.Ceiling) == std::bit_cast<std::uint32_t>(b.Ceiling);
}

// The inputs per padded lane as masks (-1 on, 0 off) and limits; lanes past the documents
// take the first lane's inputs. Nothing to do when they are those of the last step.
void SetInputs(PhysicsBatch& b, std::span<const PhysicsInputs> in) {
  if (b.inputs.size() == in.size() &&
      std::equal(in.begin(), in.end(), b.inputs.begin(), SameInputs))
    return;
  b.inputs.assign(in.begin(), in.end());
  b.cycleFast = false;  // a lane may be paused now, or no longer
  b.anyHeld = b.anyWalls = b.anyCeiling = false;
  constexpr double inf = std::numeric_limits<double>::infinity();
  for (int lane = 0; lane < b.padded; ++lane) {
    const PhysicsInputs& p = in[in.size() == 1 || lane >= b.lanes ? 0 : lane];
    b.anyHeld |= p.heldVertex != 0;
    b.anyWalls |= p.walls;
    b.anyCeiling |= p.ceiling;
    b.inPaused[lane] = p.paused ? -1 : 0;
    b.inAutoReverse[lane] = p.autoReverse ? -1 : 0;
    b.inHeld[lane] = p.heldVertex;
    b.rightWall[lane] = p.RightWall;
    b.ceilingY[lane] = p.Ceiling;
    // The contact tests compare with 0.1, RightWall - 0.1 and Ceiling - 0.1, the latter
    // two rounded to float, as bounds on the unrounded sums. Without walls or a ceiling no
    // value passes the bound (not even an infinite or NaN one), as when the single step
    // skips the test.
    b.leftLimit[lane] = p.walls ? Below(0.1f) : -inf;
    b.rightLimit[lane] =
        p.walls ? Above(static_cast<float>(static_cast<double>(p.RightWall) - 0.1f)) : inf;
    b.ceilingLimit[lane] =
        p.ceiling ? Above(static_cast<float>(static_cast<double>(p.Ceiling) - 0.1f)) : inf;
  }
}

// Phase A of one lane. A whole speed of at most 200 from a position within 0..200 (the
// usual case) is whole-number arithmetic: the sum is exact and already rounded, and one
// wrap each way brings it back into 0..200. Anything else takes the single step's path.
std::int16_t NextLaneCycle(std::int16_t pos, float speed, bool whole, bool paused) {
  if (!whole || pos < 0 || pos > CycleLength) return NextCyclePos(pos, speed, paused);
  int p = paused ? pos : pos + static_cast<int>(speed);  // exact: a whole float, |speed| <= 200
  if (p > CycleLength) p -= CycleLength;                 // strict: CycleLength is kept
  if (p < 0) p += CycleLength;                           // strict: 0 is kept
  return static_cast<std::int16_t>(p);
}

}  // namespace

int StepBatch(PhysicsBatch& b, std::span<const PhysicsInputs> in) {
  return StepBatch(b, in, BestBatchIsa());
}

int StepBatch(PhysicsBatch& b, std::span<const PhysicsInputs> in, BatchIsa isa) {
  if (in.size() != 1 && in.size() != static_cast<std::size_t>(b.lanes))
    throw std::invalid_argument("StepBatch: one set of inputs, or one per lane");
  if (!BatchIsaSupported(isa)) throw std::invalid_argument("StepBatch: instruction set missing");
  SetInputs(b, in);
  if (!b.stepped) {
    // Phase C's wheel bookkeeping, done for every live vertex before the first step, as it
    // reads nothing a step changes and only its first run changes anything: a negative
    // radius becomes its absolute value (-32768 saturates at 32767, whose absolute value
    // does not fit), a positive radius means a wheel.
    for (std::size_t n = 0; n < b.vertexSlot.size(); ++n) {
      if (!b.vertexLive[n]) continue;
      for (int lane = 0; lane < b.padded; ++lane) {
        const std::size_t o = n * b.padded + lane;
        const double r = b.radius[o];
        if (r < 0) b.radius[o] = r == INT16_MIN ? INT16_MAX : -r;
        if (b.radius[o] > 0) b.HasWheel[o] = kTrue;
        b.wheel[o] = b.HasWheel[o] == kTrue ? -1 : 0;
      }
    }
    b.stepped = true;
  }
  // Phase A: the cycle of each lane, exactly as the single step advances it. Once every
  // lane has a whole speed and a position within 0..200, each step adds the lane's whole
  // step and wraps once each way, which keeps the positions within 0..200: a loop without
  // calls or branches.
  if (b.cycleFast) {
    for (int lane = 0; lane < b.padded; ++lane) {
      int p = b.CyclePos[lane] + b.cycleStep[lane];
      p = p > CycleLength ? p - CycleLength : p;
      p = p < 0 ? p + CycleLength : p;
      b.CyclePos[lane] = static_cast<std::int16_t>(p);
    }
  } else {
    bool fast = true;
    for (int lane = 0; lane < b.padded; ++lane) {
      const std::int16_t pos = NextLaneCycle(b.CyclePos[lane], b.MuscleSpeed[lane],
                                             b.wholeSpeed[lane], b.inPaused[lane] != 0);
      b.CyclePos[lane] = pos;
      const bool whole = b.wholeSpeed[lane] && pos >= 0 && pos <= CycleLength;
      fast = fast && whole;
      b.cycleStep[lane] = whole && b.inPaused[lane] == 0
                              ? static_cast<std::int16_t>(b.MuscleSpeed[lane])  // whole, |s| <= 200
                              : std::int16_t{0};
    }
    b.cycleFast = fast;
  }
  if (b.anyWalls)
    for (int lane = 0; lane < b.padded; ++lane) b.lastWall[lane] = b.LastWallHit[lane];

  batch_kernel::Args a;
  a.padded = b.padded;
  a.vertexCount = static_cast<int>(b.vertexSlot.size());
  a.linkCount = static_cast<int>(b.linkSlot.size());
  a.vertexSlot = b.vertexSlot.data();
  a.vertexLive = b.vertexLive.data();
  a.linkA = b.linkA.data();
  a.linkB = b.linkB.data();
  a.X = b.X.data();
  a.Y = b.Y.data();
  a.heading = b.heading.data();
  a.MomentX = b.MomentX.data();
  a.MomentY = b.MomentY.data();
  a.MomentC = b.MomentC.data();
  a.Released = b.Released.data();
  a.Leng = b.Leng.data();
  a.halfTens = b.halfTens.data();
  a.stren = b.stren.data();
  a.pushr = b.pushr.data();
  a.timing = b.timing.data();
  a.pspan = b.pspan.data();
  a.CyclePos = b.CyclePos.data();
  a.radius = b.radius.data();
  a.wheel = b.wheel.data();
  a.paused = b.inPaused.data();
  a.autoReverse = b.inAutoReverse.data();
  a.held = b.inHeld.data();
  a.gravityStep = b.gravityStep.data();
  a.windStep = b.windStep.data();
  a.airKeep = b.airKeep.data();
  a.bounce = b.bounce.data();
  a.keepPlain = b.keepPlain.data();
  a.RightWall = b.rightWall.data();
  a.CeilingY = b.ceilingY.data();
  a.floorBelow = Below(0.1f);
  a.leftLimit = b.leftLimit.data();
  a.rightLimit = b.rightLimit.data();
  a.ceilingLimit = b.ceilingLimit.data();
  a.anyReleased = b.anyReleased;
  a.anyHeld = b.anyHeld;
  a.anyWalls = b.anyWalls;
  a.anyCeiling = b.anyCeiling;
  a.lastWall = b.lastWall.data();
  a.fired = b.fired.data();
  a.flipped = b.flipped.data();
  switch (isa) {
#if defined(VELK_BATCH_X86)
    case BatchIsa::Avx512:
      batch_kernel::StepAvx512(a);
      break;
    case BatchIsa::Avx2:
      batch_kernel::StepAvx2(a);
      break;
#endif
    default:
      batch_kernel::StepBaseline(a);
      break;
  }
  b.anyReleased = false;  // the step cleared every Released flag

  // Auto Reverse's outcome: the wall last hit, and the speed negated once per reversal,
  // so negated when they were odd in number (a negation flips the sign bit only).
  // Without side walls in any lane nothing reversed.
  int count = 0;
  if (!b.anyWalls) {
    if (b.anyReversed) std::fill(b.reversed.begin(), b.reversed.end(), 0);
    b.anyReversed = false;
    return 0;
  }
  for (int lane = 0; lane < b.padded; ++lane) {
    b.LastWallHit[lane] = static_cast<std::int16_t>(b.lastWall[lane]);  // 16-bit values
    if (b.flipped[lane]) {
      b.MuscleSpeed[lane] = -b.MuscleSpeed[lane];
      b.cycleStep[lane] = static_cast<std::int16_t>(-b.cycleStep[lane]);  // 0 stays 0
    }
    if (lane >= b.lanes) continue;
    b.reversed[lane] = b.fired[lane] != 0 ? 1 : 0;
    count += b.reversed[lane];
  }
  b.anyReversed = count > 0;
  return count;
}

void RunBatchSteps(PhysicsBatch& b, unsigned long long n, std::span<const PhysicsInputs> in) {
  const BatchIsa isa = BestBatchIsa();
  for (unsigned long long i = 0; i < n; ++i) StepBatch(b, in, isa);
}

void StoreLane(const PhysicsBatch& b, int lane, Document& d) {
  if (lane < 0 || lane >= b.lanes) throw std::out_of_range("StoreLane: no such lane");
  const std::size_t P = b.padded;
  for (std::size_t n = 0; n < b.vertexSlot.size(); ++n) {
    Vertex& v = d.Vertices[b.vertexSlot[n]];
    const std::size_t o = n * P + lane;
    v.X = static_cast<float>(b.X[o]);  // exact: float values
    v.Y = static_cast<float>(b.Y[o]);
    v.heading = b.heading[o];
    v.MomentX = b.MomentX[o];
    v.MomentY = b.MomentY[o];
    v.MomentC = b.MomentC[o];
    v.Radius = static_cast<std::int16_t>(b.radius[o]);  // a 16-bit value
    v.HasWheel = b.HasWheel[o];
    v.Released = b.Released[o];
  }
  for (std::size_t n = 0; n < b.linkSlot.size(); ++n)
    d.Links[b.linkSlot[n]].pushr = b.pushr[n * P + lane];
  d.CyclePos = b.CyclePos[lane];
  d.LastWallHit = b.LastWallHit[lane];
  d.settings.MuscleSpeed = b.MuscleSpeed[lane];
}

float LaneX(const PhysicsBatch& b, int lane, int slot) {
  return static_cast<float>(
      b.X.at(static_cast<std::size_t>(b.vertexIndex.at(slot)) * b.padded + lane));
}

float LaneY(const PhysicsBatch& b, int lane, int slot) {
  return static_cast<float>(
      b.Y.at(static_cast<std::size_t>(b.vertexIndex.at(slot)) * b.padded + lane));
}

}  // namespace velk
