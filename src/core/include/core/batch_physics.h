// Lock-step physics: many documents of one topology (the same live slots, the same link
// ends) advanced one step together in vector lanes, each lane bit for bit what
// Cycle_Physics gives on its document alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "core/model.h"
#include "core/physics.h"

namespace velk {

// Lanes that one vector block holds; a batch is a whole number of blocks, the lanes past
// the documents loaded being copies of the first one that are stepped and never stored.
inline constexpr int kBatchBlock = 8;
// Lanes of a batch as the programs run it. Lane counts from 8 to 64 run about equally fast
// (bench/batch_physics measures them); 16, four vectors of four doubles per link and
// vertex, leaves the optimiser the smaller remainder.
inline constexpr int kBatchLanes = 16;

// The instruction sets the batch step is built for, all giving the same bits.
enum class BatchIsa : std::uint8_t {
  Baseline,  // the build's own target (SSE2 on x86-64)
  Avx2,      // x86-64 with AVX2
  Avx512,    // x86-64 with AVX-512 F, VL, DQ and BW
};
// True when this build holds the variant and this processor runs it.
bool BatchIsaSupported(BatchIsa isa);
// The widest supported variant.
BatchIsa WidestBatchIsa();
// The variant `name` chooses ("baseline", "avx2" or "avx512", as BatchIsaName gives them)
// where it is supported; the widest supported one for any other name, none (nullptr) or
// one this processor cannot run.
BatchIsa ChosenBatchIsa(const char* name);
// What PhysicsBatch::Step uses unless told otherwise: the variant that the environment
// variable VELK_BATCH_ISA chooses, read once per process (so that one program can be
// measured with each variant).
BatchIsa BestBatchIsa();
const char* BatchIsaName(BatchIsa isa);
// The variant of a name as BatchIsaName gives it; false for any other name.
bool BatchIsaFromName(std::string_view name, BatchIsa& isa);

struct BatchState;

// One field of one vertex or link over a batch's padded lanes: the lanes lie in runs of
// one block (kBatchBlock lanes) each, `stride` elements apart.
template <typename T>
class LaneRow {
 public:
  LaneRow(const T* first, std::size_t stride, std::size_t size)
      : first_(first), stride_(stride), size_(size) {}
  T operator[](std::size_t lane) const {
    return first_[lane / kBatchBlock * stride_ + lane % kBatchBlock];
  }
  std::size_t size() const { return size_; }

 private:
  const T* first_;
  std::size_t stride_, size_;
};

// Documents of one topology advanced in lock step. The lanes' state is held block by
// block of kBatchBlock lanes: per vertex and per link, one record of its fields for the
// lanes of a block, each field's lanes side by side (X of the block's eight lanes, then
// their Y, ...), the records of the first block's vertices first. Only what a step reads
// or writes is held, in the width the vector code reads it; StoreLane writes a lane back
// into a document. Memory per lane: 64 bytes per vertex and 48 per link, less than a
// Document.
class PhysicsBatch {
 public:
  PhysicsBatch();
  ~PhysicsBatch();
  PhysicsBatch(PhysicsBatch&&) noexcept;
  PhysicsBatch& operator=(PhysicsBatch&&) noexcept;

  // Loads one lane per document (at least one, all of the first one's topology and
  // blocks). Returns false, leaving the batch as it was, when there is none, or a topology
  // or the blocks differ.
  bool Load(std::span<const Document* const> docs);
  bool Load(std::span<const Document> docs);

  // One step of every lane. in holds either one set of inputs for all lanes or one per
  // loaded lane (each lane its own pause, walls, ceiling, Auto Reverse, held vertex and
  // view). Returns how many lanes had their speed reversed; reversed() says which.
  int Step(std::span<const PhysicsInputs> in);
  int Step(std::span<const PhysicsInputs> in, BatchIsa isa);
  int Step(const PhysicsInputs& in) { return Step(std::span<const PhysicsInputs>(&in, 1)); }
  // n steps of every lane with the same inputs.
  void Run(unsigned long long n, std::span<const PhysicsInputs> in);

  // Documents loaded, and the lanes rounded up to whole blocks (the lanes past the
  // documents are copies of the first one, stepped and never stored).
  int lanes() const;
  int padded() const;
  // After a step: whether Auto Reverse rewrote the lane's MuscleSpeed (what Cycle_Physics
  // returns).
  bool reversed(int lane) const;

  // Writes lane `lane` back: every field a step changes (positions, velocities, wheels,
  // headings, Released, pushr, CyclePos, LastWallHit, MuscleSpeed) into doc, which should be
  // the document loaded into that lane or a copy of it; the rest of doc stays as it is.
  void StoreLane(int lane, Document& doc) const;

  // A field's values over the padded lanes, for one vertex or link slot, without storing
  // any lane: positions are floats held in doubles (exact), pushr the muscle extension.
  // The vertex slot must be live, or named by a live link; the link slot live.
  LaneRow<double> RowX(int vertexSlot) const;
  LaneRow<double> RowY(int vertexSlot) const;
  // The blocks of every lane's document; nullptr for none.
  const BlockIndex* blocks() const;
  // The wheel radius as a step reads it (made positive from the first step on).
  LaneRow<double> RowRadius(int vertexSlot) const;
  LaneRow<float> RowPushr(int linkSlot) const;

  // Bytes of the per-vertex, per-link and per-lane arrays, scratch included.
  std::size_t bytes() const;

 private:
  std::unique_ptr<BatchState> state_;
};

// True when a batch may hold both: the same live vertex and link slots, and every live
// link with the same two ends. Everything else (positions, velocities, muscles, cycle,
// settings) may differ.
bool SameTopology(const Document& a, const Document& b);

}  // namespace velk
