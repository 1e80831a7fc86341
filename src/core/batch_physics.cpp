// The lock-step batch: loading documents into lanes, phase A per lane (a few scalar
// operations), the constants of each lane's settings and inputs, the choice of the
// instruction set for phases B and C (batch_kernel_*.cpp), and storing a lane back into a
// document. The rules of every phase are the single step's (physics.h, physics_rules.h).
#include "core/batch_physics.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "batch_kernel.h"
#include "batch_schedule.h"

namespace velk {

static_assert(kBatchBlock == batch_kernel::kBlock);
static_assert(kBatchLanes % kBatchBlock == 0);

// The lanes' arrays, and the kernel's arguments pointing into them (set at each load,
// when the arrays are sized; a step sets only the flags).
struct BatchState {
  int lanes = 0;   // documents loaded
  int padded = 0;  // lanes rounded up to whole blocks

  // Vertices: the live slots and every other slot that a live link names (a link's end
  // may be a free slot: phase B moves it, phase C does not), ascending.
  std::vector<std::uint8_t> vertexSlot;
  std::vector<std::uint8_t> vertexLive;  // 1 when the slot is live: phase C visits it
  std::array<std::int16_t, TableSize + 1> vertexIndex{};  // by slot; -1 for none
  // Live links in slot order: their ends as indices into the vertices, -1 for a link that
  // can give no force (an end outside 1..200, or both ends one vertex, whose distance is 0
  // or NaN): it gets its extension only.
  std::vector<std::uint8_t> linkSlot;
  std::array<std::int16_t, TableSize + 1> linkIndex{};  // by slot; -1 for none
  std::vector<std::int16_t> linkA, linkB;
  // The order of the step's work over them (batch_schedule.h).
  batch_kernel::Schedule schedule;

  // Per vertex and link, block by block of lanes (batch_kernel.h). X and Y are floats held
  // in doubles (exact both ways).
  std::vector<batch_kernel::VertexBlock> vertexBlocks;
  std::vector<batch_kernel::LinkBlock> linkBlocks;
  // Per lane: the document's cycle, wall memory, speed and settings.
  std::vector<std::int16_t> CyclePos, LastWallHit;
  std::vector<float> MuscleSpeed;
  std::vector<PhysicsSettings> settings;
  std::vector<std::uint8_t> wholeSpeed;  // 1: MuscleSpeed is a whole number within -200..200
  // Per lane: what a step adds to CyclePos (0 when paused), valid while cycleFast holds:
  // every lane's speed is whole and its position within 0..200.
  std::vector<std::int16_t> cycleStep;
  bool cycleFast = false;
  // Per lane, the StepConstants of its settings and inputs, field by field; refilled when
  // the inputs change.
  std::vector<double> gravityStep, windStep, airKeep, bounceBack, keepPlain;
  std::vector<double> rightWall, ceilingY, leftLimit, rightLimit, ceilingLimit;
  std::vector<std::int32_t> inPaused;
  std::vector<std::int64_t> inAutoReverse, inHeld;
  std::vector<PhysicsInputs> inputs;  // those the constants were formed from

  bool stepped = false;      // a step has run: radius, wheel and HasWheel are as it leaves them
  bool anyReleased = false;  // some vertex of some lane has Released true

  // After each step, per loaded lane: 1 when Auto Reverse rewrote MuscleSpeed.
  std::vector<std::uint8_t> reversed;
  bool anyReversed = false;  // some lane's reversed is 1
  // Auto Reverse's state through phase C, per lane.
  std::vector<std::int64_t> lastWall, fired, flipped;

  batch_kernel::Args args;
  BlockList blocks;  // the documents' blocks, the same in every lane

  // Vertex n's (link n's) block of the lanes of `lane`, where it is at lane % kBatchBlock.
  template <class Self>
  static auto& VertexOf(Self& self, std::size_t n, int lane) {
    return self.vertexBlocks[lane / kBatchBlock * self.vertexSlot.size() + n];
  }
  template <class Self>
  static auto& LinkOf(Self& self, std::size_t n, int lane) {
    return self.linkBlocks[lane / kBatchBlock * self.linkSlot.size() + n];
  }

  bool LoadTopology(const Document& first);
  void Allocate();
  void LoadLane(int lane, const Document& doc);
  void PointArgs();
  void SetInputs(std::span<const PhysicsInputs> in);
  void NormalizeWheels();
  void AdvanceCycles();
  int FinishAutoReverse();
};

namespace {

bool SameInputs(const PhysicsInputs& a, const PhysicsInputs& b) {
  return a.ceiling == b.ceiling && a.walls == b.walls && a.autoReverse == b.autoReverse &&
         a.paused == b.paused && a.heldVertex == b.heldVertex &&
         std::bit_cast<std::uint32_t>(a.RightWall) == std::bit_cast<std::uint32_t>(b.RightWall) &&
         std::bit_cast<std::uint32_t>(a.Ceiling) == std::bit_cast<std::uint32_t>(b.Ceiling);
}

}  // namespace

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

// The vertices a step touches: live slots, and both ends of every live link whose ends are
// both within the table (the single step reads and moves those even when free).
bool BatchState::LoadTopology(const Document& first) {
  std::array<bool, TableSize + 1> touched{};
  linkSlot.clear();
  linkIndex.fill(-1);
  for (int i = 1; i <= TableSize; ++i) {
    if (first.Vertices[i].InUse == kTrue) touched[i] = true;
    const Link& l = first.Links[i];
    if (l.InUse != kTrue) continue;
    linkIndex[i] = static_cast<std::int16_t>(linkSlot.size());
    linkSlot.push_back(static_cast<std::uint8_t>(i));
    if (validIndex(l.id1) && validIndex(l.id2)) touched[l.id1] = touched[l.id2] = true;
  }
  vertexSlot.clear();
  vertexLive.clear();
  vertexIndex.fill(-1);
  for (int i = 1; i <= TableSize; ++i) {
    if (!touched[i]) continue;
    vertexIndex[i] = static_cast<std::int16_t>(vertexSlot.size());
    vertexSlot.push_back(static_cast<std::uint8_t>(i));
    vertexLive.push_back(first.Vertices[i].InUse == kTrue ? 1 : 0);
  }
  linkA.clear();
  linkB.clear();
  for (const int k : linkSlot) {
    const Link& l = first.Links[k];
    // A link from a vertex to itself has predicted ends that coincide (dx = dy = 0, or NaN
    // when not finite), so the single step never lets it act either.
    const bool force = validIndex(l.id1) && validIndex(l.id2) && l.id1 != l.id2;
    linkA.push_back(force ? vertexIndex[l.id1] : std::int16_t{-1});
    linkB.push_back(force ? vertexIndex[l.id2] : std::int16_t{-1});
  }
  schedule = batch_kernel::ScheduleStep(linkA, linkB, vertexSlot, vertexLive);
  return true;
}

void BatchState::Allocate() {
  const std::size_t P = padded;
  const std::size_t blocks = P / kBatchBlock;
  vertexBlocks.assign(vertexSlot.size() * blocks, batch_kernel::VertexBlock{});
  linkBlocks.assign(linkSlot.size() * blocks, batch_kernel::LinkBlock{});
  for (auto* f : {&CyclePos, &LastWallHit, &cycleStep}) f->assign(P, 0);
  MuscleSpeed.assign(P, 0);
  settings.assign(P, PhysicsSettings{});
  wholeSpeed.assign(P, 0);
  cycleFast = false;
  for (auto* f : {&gravityStep, &windStep, &airKeep, &bounceBack, &keepPlain, &rightWall, &ceilingY,
                  &leftLimit, &rightLimit, &ceilingLimit})
    f->assign(P, 0);
  inPaused.assign(P, 0);
  for (auto* f : {&inAutoReverse, &inHeld, &lastWall, &fired, &flipped}) f->assign(P, 0);
  inputs.clear();  // no inputs yet: the first step forms the constants
  reversed.assign(lanes, 0);
  anyReversed = false;
  stepped = false;
  anyReleased = false;
}

void BatchState::LoadLane(int lane, const Document& doc) {
  const int j = lane % kBatchBlock;
  for (std::size_t n = 0; n < vertexSlot.size(); ++n) {
    const Vertex& v = doc.Vertices[vertexSlot[n]];
    batch_kernel::VertexBlock& to = VertexOf(*this, n, lane);
    to.X[j] = v.X;
    to.Y[j] = v.Y;
    to.heading[j] = v.heading;
    to.MomentX[j] = v.MomentX;
    to.MomentY[j] = v.MomentY;
    to.MomentC[j] = v.MomentC;
    to.radius[j] = v.Radius;  // exact: a 16-bit integer
    to.HasWheel[j] = v.HasWheel;
    to.Released[j] = v.Released;
    if (vertexLive[n] && v.Released == kTrue) anyReleased = true;
  }
  for (std::size_t n = 0; n < linkSlot.size(); ++n) {
    const Link& l = doc.Links[linkSlot[n]];
    batch_kernel::LinkBlock& to = LinkOf(*this, n, lane);
    to.Leng[j] = l.Leng;
    to.halfTens[j] = 0.5 * l.Tens;  // exact: halving a float
    to.strenReal[j] = l.stren;      // exact: float and 16-bit values
    to.spanReal[j] = l.pspan;
    to.lengReal[j] = l.Leng;
    to.pushr[j] = l.pushr;
    to.timing[j] = l.timing;
    to.pspan[j] = l.pspan;
  }
  CyclePos[lane] = doc.CyclePos;
  LastWallHit[lane] = doc.LastWallHit;
  MuscleSpeed[lane] = doc.settings.MuscleSpeed;
  settings[lane] = doc.settings;
  // Whole and within -200..200: Auto Reverse's negations keep it so.
  const float speed = doc.settings.MuscleSpeed;
  wholeSpeed[lane] = std::trunc(speed) == speed && std::fabs(speed) <= CycleLength;
}

void BatchState::PointArgs() {
  batch_kernel::Args& a = args;
  a.padded = padded;
  a.stepCount = static_cast<int>(schedule.steps.size());
  a.moveCount = static_cast<int>(schedule.moves.size());
  a.steps = schedule.steps.data();
  a.moves = schedule.moves.data();
  a.vertexCount = static_cast<int>(vertexSlot.size());
  a.linkCount = static_cast<int>(linkSlot.size());
  a.vertices = vertexBlocks.data();
  a.links = linkBlocks.data();
  a.CyclePos = CyclePos.data();
  a.paused = inPaused.data();
  a.autoReverse = inAutoReverse.data();
  a.held = inHeld.data();
  a.gravityStep = gravityStep.data();
  a.windStep = windStep.data();
  a.airKeep = airKeep.data();
  a.bounceBack = bounceBack.data();
  a.keepPlain = keepPlain.data();
  a.RightWall = rightWall.data();
  a.CeilingY = ceilingY.data();
  a.leftLimit = leftLimit.data();
  a.rightLimit = rightLimit.data();
  a.ceilingLimit = ceilingLimit.data();
  a.lastWall = lastWall.data();
  a.fired = fired.data();
  a.flipped = flipped.data();
}

// Each lane's StepConstants, from its settings and its inputs, as masks (-1 on, 0 off) and
// values; lanes past the documents take the first lane's inputs. Nothing to do when the
// inputs are those of the last step.
void BatchState::SetInputs(std::span<const PhysicsInputs> in) {
  if (inputs.size() == in.size() && std::equal(in.begin(), in.end(), inputs.begin(), SameInputs))
    return;
  inputs.assign(in.begin(), in.end());
  cycleFast = false;  // a lane may be paused now, or no longer
  args.anyHeld = args.anyWalls = args.anyCeiling = false;
  for (int lane = 0; lane < padded; ++lane) {
    const PhysicsInputs& p = in[in.size() == 1 || lane >= lanes ? 0 : lane];
    const StepConstants constants = FromSettings(settings[lane], p);
    args.anyHeld |= constants.heldVertex != 0;
    args.anyWalls |= constants.walls;
    args.anyCeiling |= constants.ceiling;
    gravityStep[lane] = constants.gravityStep;
    windStep[lane] = constants.windStep;
    airKeep[lane] = constants.airKeep;
    bounceBack[lane] = constants.bounceBack;
    keepPlain[lane] = constants.keepPlain;
    leftLimit[lane] = constants.leftLimit;
    rightLimit[lane] = constants.rightLimit;
    ceilingLimit[lane] = constants.ceilingLimit;
    rightWall[lane] = constants.rightWall;
    ceilingY[lane] = constants.ceilingY;
    inPaused[lane] = constants.paused ? -1 : 0;
    inAutoReverse[lane] = constants.autoReverse ? -1 : 0;
    inHeld[lane] = constants.heldVertex;
  }
}

// Phase C's wheel bookkeeping, done for every live vertex before the first step, as it
// reads nothing a step changes and only its first run changes anything.
void BatchState::NormalizeWheels() {
  for (std::size_t n = 0; n < vertexSlot.size(); ++n) {
    if (!vertexLive[n]) continue;
    for (int lane = 0; lane < padded; ++lane) {
      batch_kernel::VertexBlock& v = VertexOf(*this, n, lane);
      const int j = lane % kBatchBlock;
      auto r = static_cast<std::int16_t>(v.radius[j]);  // a 16-bit value
      NormalizeWheel(r, v.HasWheel[j]);
      v.radius[j] = r;
      v.wheel[j] = v.HasWheel[j] == kTrue ? -1 : 0;
    }
  }
}

// Phase A: the cycle of each lane, exactly as the single step advances it. Once every lane
// has a whole speed and a position within 0..200, each step adds the lane's whole step,
// which is already rounded, and wraps once each way, which keeps the positions within
// 0..200: a loop without calls or branches.
void BatchState::AdvanceCycles() {
  if (cycleFast) {
    for (int lane = 0; lane < padded; ++lane)
      CyclePos[lane] = static_cast<std::int16_t>(WrapCycleOnce(CyclePos[lane] + cycleStep[lane]));
    return;
  }
  bool fast = true;
  for (int lane = 0; lane < padded; ++lane) {
    const bool paused = inPaused[lane] != 0;
    const std::int16_t pos = NextCyclePos(CyclePos[lane], MuscleSpeed[lane], paused);
    CyclePos[lane] = pos;
    const bool whole = wholeSpeed[lane] && pos >= 0 && pos <= CycleLength;
    fast = fast && whole;
    cycleStep[lane] = whole && !paused ? static_cast<std::int16_t>(MuscleSpeed[lane])  // whole
                                       : std::int16_t{0};
  }
  cycleFast = fast;
}

// Auto Reverse's outcome: the wall last hit, and the speed negated once per reversal, so
// negated when they were odd in number (a negation flips the sign bit only). Without side
// walls in any lane nothing reversed.
int BatchState::FinishAutoReverse() {
  if (!args.anyWalls) {
    if (anyReversed) std::fill(reversed.begin(), reversed.end(), 0);
    anyReversed = false;
    return 0;
  }
  int count = 0;
  for (int lane = 0; lane < padded; ++lane) {
    LastWallHit[lane] = static_cast<std::int16_t>(lastWall[lane]);  // 16-bit values
    if (flipped[lane]) {
      MuscleSpeed[lane] = -MuscleSpeed[lane];
      cycleStep[lane] = static_cast<std::int16_t>(-cycleStep[lane]);  // 0 stays 0
    }
    if (lane >= lanes) continue;
    reversed[lane] = fired[lane] != 0 ? 1 : 0;
    count += reversed[lane];
  }
  anyReversed = count > 0;
  return count;
}

PhysicsBatch::PhysicsBatch() : state_(std::make_unique<BatchState>()) {}
PhysicsBatch::~PhysicsBatch() = default;
PhysicsBatch::PhysicsBatch(PhysicsBatch&&) noexcept = default;
PhysicsBatch& PhysicsBatch::operator=(PhysicsBatch&&) noexcept = default;

bool PhysicsBatch::Load(std::span<const Document> docs) {
  std::vector<const Document*> p;
  p.reserve(docs.size());
  for (const Document& doc : docs) p.push_back(&doc);
  return Load(p);
}

bool PhysicsBatch::Load(std::span<const Document* const> docs) {
  if (docs.empty()) return false;
  const Document& first = *docs.front();
  for (const Document* doc : docs)
    if (!SameTopology(first, *doc) || !(doc->Blocks == first.Blocks)) return false;
  BatchState& b = *state_;
  b.LoadTopology(first);
  b.lanes = static_cast<int>(docs.size());
  b.padded = (b.lanes + kBatchBlock - 1) / kBatchBlock * kBatchBlock;
  b.Allocate();
  // Lanes past the documents repeat the first one.
  for (int lane = 0; lane < b.padded; ++lane) b.LoadLane(lane, *docs[lane < b.lanes ? lane : 0]);
  b.blocks = first.Blocks;
  b.PointArgs();
  b.args.blocks = b.blocks.index();
  return true;
}

const BlockIndex* PhysicsBatch::blocks() const { return state_->blocks.index(); }

int PhysicsBatch::Step(std::span<const PhysicsInputs> in) { return Step(in, BestBatchIsa()); }

int PhysicsBatch::Step(std::span<const PhysicsInputs> in, BatchIsa isa) {
  BatchState& b = *state_;
  if (in.size() != 1 && in.size() != static_cast<std::size_t>(b.lanes))
    throw std::invalid_argument("PhysicsBatch::Step: one set of inputs, or one per lane");
  if (!BatchIsaSupported(isa))
    throw std::invalid_argument("PhysicsBatch::Step: instruction set missing");
  b.SetInputs(in);
  if (!b.stepped) {
    b.NormalizeWheels();
    b.stepped = true;
  }
  b.AdvanceCycles();
  if (b.args.anyWalls) std::copy(b.LastWallHit.begin(), b.LastWallHit.end(), b.lastWall.begin());
  b.args.anyReleased = b.anyReleased;
  switch (isa) {
#if defined(VELK_BATCH_X86)
    case BatchIsa::Avx512:
      batch_kernel::StepAvx512(b.args);
      break;
    case BatchIsa::Avx2:
      batch_kernel::StepAvx2(b.args);
      break;
#endif
    default:
      batch_kernel::StepBaseline(b.args);
      break;
  }
  b.anyReleased = false;  // the step cleared every Released flag
  return b.FinishAutoReverse();
}

void PhysicsBatch::Run(unsigned long long n, std::span<const PhysicsInputs> in) {
  const BatchIsa isa = BestBatchIsa();
  for (unsigned long long i = 0; i < n; ++i) Step(in, isa);
}

int PhysicsBatch::lanes() const { return state_->lanes; }
int PhysicsBatch::padded() const { return state_->padded; }
bool PhysicsBatch::reversed(int lane) const { return state_->reversed.at(lane) != 0; }

void PhysicsBatch::StoreLane(int lane, Document& doc) const {
  const BatchState& b = *state_;
  if (lane < 0 || lane >= b.lanes) throw std::out_of_range("StoreLane: no such lane");
  const int j = lane % kBatchBlock;
  for (std::size_t n = 0; n < b.vertexSlot.size(); ++n) {
    Vertex& v = doc.Vertices[b.vertexSlot[n]];
    const batch_kernel::VertexBlock& from = BatchState::VertexOf(b, n, lane);
    v.X = static_cast<float>(from.X[j]);  // exact: float values
    v.Y = static_cast<float>(from.Y[j]);
    v.heading = from.heading[j];
    v.MomentX = from.MomentX[j];
    v.MomentY = from.MomentY[j];
    v.MomentC = from.MomentC[j];
    v.Radius = static_cast<std::int16_t>(from.radius[j]);  // a 16-bit value
    v.HasWheel = from.HasWheel[j];
    v.Released = from.Released[j];
  }
  for (std::size_t n = 0; n < b.linkSlot.size(); ++n)
    doc.Links[b.linkSlot[n]].pushr = BatchState::LinkOf(b, n, lane).pushr[j];
  doc.CyclePos = b.CyclePos[lane];
  doc.LastWallHit = b.LastWallHit[lane];
  doc.settings.MuscleSpeed = b.MuscleSpeed[lane];
}

namespace {

// The lanes of one field of a vertex's or link's blocks: the field of the first block, and
// the distance to the same field of the next block, in elements.
template <typename T, typename Block, std::size_t N>
LaneRow<T> Row(const std::vector<Block>& blocks, T (Block::*field)[N],
               const std::array<std::int16_t, TableSize + 1>& index, int slot, std::size_t count,
               int padded) {
  static_assert(N == kBatchBlock && sizeof(Block) % sizeof(T) == 0);
  const int n = index.at(slot);
  if (n < 0) throw std::out_of_range("PhysicsBatch: no such slot in the batch");
  return LaneRow<T>((blocks[n].*field), count * sizeof(Block) / sizeof(T),
                    static_cast<std::size_t>(padded));
}

}  // namespace

LaneRow<double> PhysicsBatch::RowX(int vertexSlot) const {
  const BatchState& b = *state_;
  return Row(b.vertexBlocks, &batch_kernel::VertexBlock::X, b.vertexIndex, vertexSlot,
             b.vertexSlot.size(), b.padded);
}
LaneRow<double> PhysicsBatch::RowY(int vertexSlot) const {
  const BatchState& b = *state_;
  return Row(b.vertexBlocks, &batch_kernel::VertexBlock::Y, b.vertexIndex, vertexSlot,
             b.vertexSlot.size(), b.padded);
}
LaneRow<double> PhysicsBatch::RowRadius(int vertexSlot) const {
  const BatchState& b = *state_;
  return Row(b.vertexBlocks, &batch_kernel::VertexBlock::radius, b.vertexIndex, vertexSlot,
             b.vertexSlot.size(), b.padded);
}
LaneRow<float> PhysicsBatch::RowPushr(int linkSlot) const {
  const BatchState& b = *state_;
  return Row(b.linkBlocks, &batch_kernel::LinkBlock::pushr, b.linkIndex, linkSlot,
             b.linkSlot.size(), b.padded);
}

std::size_t PhysicsBatch::bytes() const {
  const BatchState& b = *state_;
  std::size_t n = 0;
  auto add = [&n](const auto&... v) { ((n += v.size() * sizeof(v[0])), ...); };
  add(b.vertexBlocks, b.linkBlocks);
  add(b.CyclePos, b.LastWallHit, b.MuscleSpeed, b.settings, b.wholeSpeed, b.cycleStep,
      b.gravityStep, b.windStep, b.airKeep, b.bounceBack, b.keepPlain, b.inPaused, b.inAutoReverse,
      b.inHeld, b.rightWall, b.ceilingY, b.leftLimit, b.rightLimit, b.ceilingLimit, b.lastWall,
      b.fired, b.flipped);
  return n;
}

}  // namespace velk
