// The lock-step batch: loading documents into lanes, phase A per lane (a few scalar
// operations), the choice of the instruction set for phases B and C (batch_kernel_*.cpp),
// and storing a lane back into a document.
#include "core/batch_physics.h"

#include <algorithm>
#include <stdexcept>

#include "batch_kernel.h"

namespace velk {

static_assert(kBatchBlock == batch_kernel::kBlock);
static_assert(kBatchLanes % kBatchBlock == 0);

namespace {

// True for an index that may reach a table (1..200), as the single step tests it.
bool inTable(int i) { return i >= 1 && i <= TableSize; }

}  // namespace

bool BatchIsaSupported(BatchIsa isa) {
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
    const bool force = inTable(l.id1) && inTable(l.id2);
    b.linkA.push_back(force ? b.vertexIndex[l.id1] : std::int16_t{-1});
    b.linkB.push_back(force ? b.vertexIndex[l.id2] : std::int16_t{-1});
  }

  b.lanes = static_cast<int>(docs.size());
  b.padded = (b.lanes + kBatchBlock - 1) / kBatchBlock * kBatchBlock;
  const std::size_t P = b.padded;
  const std::size_t nv = b.vertexSlot.size() * P;
  const std::size_t nl = b.linkSlot.size() * P;
  for (auto* f : {&b.X, &b.Y, &b.heading}) f->assign(nv, 0);
  for (auto* f : {&b.MomentX, &b.MomentY, &b.MomentC}) f->assign(nv, 0);
  for (auto* f : {&b.Radius, &b.HasWheel, &b.Released}) f->assign(nv, 0);
  for (auto* f : {&b.Leng, &b.Tens, &b.stren, &b.pushr, &b.restLength}) f->assign(nl, 0);
  for (auto* f : {&b.timing, &b.pspan}) f->assign(nl, 0);
  for (auto* f : {&b.CyclePos, &b.LastWallHit}) f->assign(P, 0);
  for (auto* f : {&b.MuscleSpeed, &b.Gravity, &b.Atmosphere, &b.WallBounce, &b.WallFriction,
                  &b.Wind, &b.inRightWall, &b.inCeilingY})
    f->assign(P, 0);
  for (auto* f :
       {&b.inPaused, &b.inCeiling, &b.inWalls, &b.inAutoReverse, &b.inHeld, &b.reversedScratch})
    f->assign(P, 0);
  b.reversed.assign(b.lanes, 0);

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
      b.Radius[o] = v.Radius;
      b.HasWheel[o] = v.HasWheel;
      b.Released[o] = v.Released;
    }
    for (std::size_t n = 0; n < b.linkSlot.size(); ++n) {
      const Link& l = d.Links[b.linkSlot[n]];
      const std::size_t o = n * P + lane;
      b.Leng[o] = l.Leng;
      b.Tens[o] = l.Tens;
      b.stren[o] = l.stren;
      b.pushr[o] = l.pushr;
      b.timing[o] = l.timing;
      b.pspan[o] = l.pspan;
    }
    b.CyclePos[lane] = d.CyclePos;
    b.LastWallHit[lane] = d.LastWallHit;
    b.MuscleSpeed[lane] = d.settings.MuscleSpeed;
    b.Gravity[lane] = d.settings.Gravity;
    b.Atmosphere[lane] = d.settings.Atmosphere;
    b.WallBounce[lane] = d.settings.WallBounce;
    b.WallFriction[lane] = d.settings.WallFriction;
    b.Wind[lane] = d.settings.Wind;
  }
  return true;
}

int StepBatch(PhysicsBatch& b, std::span<const PhysicsInputs> in) {
  return StepBatch(b, in, BestBatchIsa());
}

int StepBatch(PhysicsBatch& b, std::span<const PhysicsInputs> in, BatchIsa isa) {
  if (in.size() != 1 && in.size() != static_cast<std::size_t>(b.lanes))
    throw std::invalid_argument("StepBatch: one set of inputs, or one per lane");
  if (!BatchIsaSupported(isa)) throw std::invalid_argument("StepBatch: instruction set missing");

  // The inputs per lane as masks (-1 on, 0 off); lanes past the documents take the first's.
  for (int lane = 0; lane < b.padded; ++lane) {
    const PhysicsInputs& p = in[in.size() == 1 || lane >= b.lanes ? 0 : lane];
    b.inPaused[lane] = p.paused ? -1 : 0;
    b.inCeiling[lane] = p.ceiling ? -1 : 0;
    b.inWalls[lane] = p.walls ? -1 : 0;
    b.inAutoReverse[lane] = p.autoReverse ? -1 : 0;
    b.inHeld[lane] = p.heldVertex;
    b.inRightWall[lane] = p.RightWall;
    b.inCeilingY[lane] = p.Ceiling;
    // Phase A: the cycle of each lane, exactly as the single step advances it.
    b.CyclePos[lane] = NextCyclePos(b.CyclePos[lane], b.MuscleSpeed[lane], p.paused);
  }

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
  a.Radius = b.Radius.data();
  a.HasWheel = b.HasWheel.data();
  a.Released = b.Released.data();
  a.Leng = b.Leng.data();
  a.Tens = b.Tens.data();
  a.stren = b.stren.data();
  a.pushr = b.pushr.data();
  a.timing = b.timing.data();
  a.pspan = b.pspan.data();
  a.CyclePos = b.CyclePos.data();
  a.LastWallHit = b.LastWallHit.data();
  a.MuscleSpeed = b.MuscleSpeed.data();
  a.Gravity = b.Gravity.data();
  a.Atmosphere = b.Atmosphere.data();
  a.WallBounce = b.WallBounce.data();
  a.WallFriction = b.WallFriction.data();
  a.Wind = b.Wind.data();
  a.paused = b.inPaused.data();
  a.ceiling = b.inCeiling.data();
  a.walls = b.inWalls.data();
  a.autoReverse = b.inAutoReverse.data();
  a.held = b.inHeld.data();
  a.RightWall = b.inRightWall.data();
  a.CeilingY = b.inCeilingY.data();
  a.restLength = b.restLength.data();
  a.reversed = b.reversedScratch.data();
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

  int count = 0;
  for (int lane = 0; lane < b.lanes; ++lane) {
    b.reversed[lane] = b.reversedScratch[lane] != 0 ? 1 : 0;
    count += b.reversed[lane];
  }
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
    v.X = b.X[o];
    v.Y = b.Y[o];
    v.heading = b.heading[o];
    v.MomentX = b.MomentX[o];
    v.MomentY = b.MomentY[o];
    v.MomentC = b.MomentC[o];
    v.Radius = b.Radius[o];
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
  return b.X.at(static_cast<std::size_t>(b.vertexIndex.at(slot)) * b.padded + lane);
}

float LaneY(const PhysicsBatch& b, int lane, int slot) {
  return b.Y.at(static_cast<std::size_t>(b.vertexIndex.at(slot)) * b.padded + lane);
}

}  // namespace velk
