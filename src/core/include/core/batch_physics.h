// Lock-step physics: many documents of one topology (the same live slots, the same link
// ends) advanced one step together in vector lanes, each lane bit for bit what
// Cycle_Physics gives on its document alone.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "core/model.h"
#include "core/physics.h"

namespace velk {

// Lanes that one vector block holds; a batch is a whole number of blocks, the lanes past
// the documents loaded being copies of the first one that are stepped and never stored.
inline constexpr int kBatchBlock = 8;
// Lanes of a batch as the programs run it. With AVX2, 8 to 64 lanes ran bots of 10 to 50
// vertices within a few percent of each other (bench/batch_physics: 3.9 to 4.3 times the
// single step); 16, four vectors of four doubles per link and vertex, leaves the optimiser
// the smaller remainder.
inline constexpr int kBatchLanes = 16;

// The instruction sets the batch step is built for, all giving the same bits.
enum class BatchIsa : std::uint8_t {
  Baseline,  // the build's own target (SSE2 on x86-64)
  Avx2,      // x86-64 with AVX2
  Avx512,    // x86-64 with AVX-512 F, VL, DQ and BW
};
// True when this build holds the variant and this processor runs it.
bool BatchIsaSupported(BatchIsa isa);
// The widest supported variant; what StepBatch uses unless told otherwise.
BatchIsa BestBatchIsa();
const char* BatchIsaName(BatchIsa isa);

// The step state of the lanes, structure of arrays: every field is contiguous over the
// padded lanes, one run of `padded` values per vertex or link (X of the first vertex for
// lanes 0..padded-1, then X of the second, ...). Only what a step reads or writes is held,
// in the width the vector code reads it; StoreLane writes it back into a document. Memory
// per lane: 64 bytes per vertex and 24 per link (17.6 KB for full tables), less than a
// Document (20.1 KB).
struct PhysicsBatch {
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
  std::vector<std::int16_t> linkA, linkB;

  // Per vertex and lane. X and Y are floats held in doubles (exact both ways).
  std::vector<double> X, Y, MomentX, MomentY, MomentC;
  std::vector<float> heading;
  std::vector<std::int16_t> HasWheel, Released;
  // Radius as a double (exact): as loaded until the first step, made positive by it; and
  // -1 for a wheel, from the first step on. No later step changes either.
  std::vector<double> radius;
  std::vector<std::int64_t> wheel;
  // Per link and lane.
  std::vector<float> Leng, stren, pushr;
  std::vector<double> halfTens;  // 0.5 * Tens, exact
  std::vector<std::int16_t> timing, pspan;
  // Per lane: the document's cycle, wall memory and speed.
  std::vector<std::int16_t> CyclePos, LastWallHit;
  std::vector<float> MuscleSpeed;
  std::vector<std::uint8_t> wholeSpeed;  // 1: MuscleSpeed is a whole number within -200..200
  // Per lane: what a step adds to CyclePos (0 when paused), valid while cycleFast holds:
  // every lane's speed is whole and its position within 0..200.
  std::vector<std::int16_t> cycleStep;
  bool cycleFast = false;
  // Per lane, from the settings, as the single step computes them at each step.
  std::vector<double> gravityStep, windStep, airKeep, bounce, keepPlain;

  bool stepped = false;      // a step has run: radius, wheel and HasWheel are as it leaves them
  bool anyReleased = false;  // some vertex of some lane has Released true

  // After each step, per loaded lane: 1 when Auto Reverse rewrote MuscleSpeed (what
  // Cycle_Physics returns).
  std::vector<std::uint8_t> reversed;
  bool anyReversed = false;  // some lane's reversed is 1

  // Scratch of the step: the inputs per padded lane as masks and limits (refilled when
  // they change), Auto Reverse's state through phase C.
  std::vector<PhysicsInputs> inputs;
  std::vector<std::int32_t> inPaused;
  std::vector<std::int64_t> inAutoReverse, inHeld;
  std::vector<double> rightWall, ceilingY, leftLimit, rightLimit, ceilingLimit;
  bool anyHeld = false, anyWalls = false, anyCeiling = false;
  std::vector<std::int64_t> lastWall, fired, flipped;
};

// True when a batch may hold both: the same live vertex and link slots, and every live
// link with the same two ends. Everything else (positions, velocities, muscles, cycle,
// settings) may differ.
bool SameTopology(const Document& a, const Document& b);

// Loads one lane per document (at least one, all of the first one's topology). Returns
// false, leaving the batch as it was, when there is none or a topology differs.
bool LoadBatch(PhysicsBatch& b, std::span<const Document* const> docs);
bool LoadBatch(PhysicsBatch& b, std::span<const Document> docs);

// One step of every lane. in holds either one set of inputs for all lanes or one per
// loaded lane (each lane its own pause, walls, ceiling, Auto Reverse, held vertex and
// view). Returns how many lanes had their speed reversed; reversed says which.
int StepBatch(PhysicsBatch& b, std::span<const PhysicsInputs> in);
int StepBatch(PhysicsBatch& b, std::span<const PhysicsInputs> in, BatchIsa isa);
inline int StepBatch(PhysicsBatch& b, const PhysicsInputs& in) {
  return StepBatch(b, std::span<const PhysicsInputs>(&in, 1));
}
// n steps of every lane with the same inputs.
void RunBatchSteps(PhysicsBatch& b, unsigned long long n, std::span<const PhysicsInputs> in);

// Writes lane `lane` back: every field a step changes (positions, velocities, wheels,
// headings, Released, pushr, CyclePos, LastWallHit, MuscleSpeed) into d, which should be
// the document loaded into that lane or a copy of it; the rest of d stays as it is.
void StoreLane(const PhysicsBatch& b, int lane, Document& d);

// Position of a slot's vertex in a lane, without storing the lane; the slot must be live.
float LaneX(const PhysicsBatch& b, int lane, int slot);
float LaneY(const PhysicsBatch& b, int lane, int slot);

}  // namespace velk
