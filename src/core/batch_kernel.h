// Phases B and C of the lock-step batch, built once per instruction set (batch_kernel.inc
// compiled with its flags); batch_physics.cpp picks one at run time. Only plain
// pointers cross this line: no vector type and no inline library function is shared
// between the variants, so no variant's code can stand in for another's.
#pragma once

#include <cstdint>

#include "core/blocks.h"

namespace velk::batch_kernel {

// Lanes of one block (kBatchBlock): padded lane counts are multiples of it, and each
// variant's vector width (2, 4 or 8 doubles) divides it.
inline constexpr int kBlock = 8;

// The order of the step's work, the same for every lane (batch_schedule.h): the links'
// springs one by one, then the moves of the vertices.
struct LinkStep {
  std::int32_t link;  // index into the links' arrays
  std::int32_t a, b;  // its ends as indices into the vertices' arrays; -1: no force
  // End a is end b of the link before: its velocities come from that spring's registers.
  std::int32_t carried;
};
struct VertexMove {
  std::int32_t vertex;  // index into the vertices' arrays
  std::int32_t slot;    // its slot, which the held vertex is named by
};

// One vertex's fields for the lanes of one block, side by side: lane j of the block at [j]
// of each field, so that one address reaches every field of a vector of lanes.
struct alignas(64) VertexBlock {
  double X[kBlock], Y[kBlock];  // float values
  double MomentX[kBlock], MomentY[kBlock], MomentC[kBlock];
  // The radius as a double (exact): as loaded until the first step, made positive by it;
  // and -1 for a wheel, from the first step on. No later step changes either.
  double radius[kBlock];
  std::int64_t wheel[kBlock];
  float heading[kBlock];
  std::int16_t Released[kBlock], HasWheel[kBlock];
};
// One link's fields for the lanes of one block.
struct alignas(64) LinkBlock {
  double halfTens[kBlock];  // 0.5 * Tens, exact
  // The strength, half-width and rest length as doubles (exact), as a muscle window reads
  // them.
  double strenReal[kBlock], spanReal[kBlock], lengReal[kBlock];
  float Leng[kBlock], pushr[kBlock];
  std::int16_t timing[kBlock], pspan[kBlock];
};
// Per lane: 64 bytes of each vertex, 48 of each link (PhysicsBatch's memory).
static_assert(sizeof(VertexBlock) == 64 * kBlock && sizeof(LinkBlock) == 48 * kBlock);

// One batch's arrays. The vertices' and links' blocks lie block by block: the vertices of
// the first block of lanes, then those of the second, ...; every per-lane array is one run
// of `padded` values.
struct Args {
  int padded = 0;                      // lanes, a multiple of kBlock
  int vertexCount = 0, linkCount = 0;  // blocks of each per block of lanes
  int stepCount = 0, moveCount = 0;
  const LinkStep* steps = nullptr;    // every link, in the order of their springs
  const VertexMove* moves = nullptr;  // the live vertices in slot order

  VertexBlock* vertices;
  LinkBlock* links;

  const std::int16_t* CyclePos;  // already advanced by phase A

  // Per lane, computed by the caller as the single step computes them: -1/0 masks, the
  // held slot (0 none), and the step's constants in double. The bounds of a lane without
  // side walls are -inf (left) and +inf (right), without a ceiling +inf.
  const std::int32_t* paused;
  const std::int64_t *autoReverse, *held;
  const double *gravityStep, *windStep, *airKeep, *bounceBack, *keepPlain;
  const double *RightWall, *CeilingY;
  // Bounds of the contact tests, as StepConstants holds them.
  const double *leftLimit, *rightLimit, *ceilingLimit;
  // In some lane: a Released vertex, a held vertex, walls, a ceiling.
  bool anyReleased, anyHeld, anyWalls, anyCeiling;
  // The blocks every lane's document holds (the same in all), nullptr for none.
  const BlockIndex* blocks = nullptr;

  // Auto Reverse per lane through phase C: the wall that reversed last (in: LastWallHit),
  // -1 when it fired in this step, -1 for an odd number of reversals in this step.
  std::int64_t *lastWall, *fired, *flipped;
};

void StepBaseline(const Args& a);
void StepAvx2(const Args& a);
void StepAvx512(const Args& a);

}  // namespace velk::batch_kernel
