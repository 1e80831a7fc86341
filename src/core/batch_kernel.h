// Phases B and C of the lock-step batch, built once per instruction set (batch_kernel.inc
// compiled with its flags); batch_physics.cpp picks one at run time. Only plain
// pointers cross this line: no vector type and no inline library function is shared
// between the variants, so no variant's code can stand in for another's.
#pragma once

#include <cstdint>

namespace velk::batch_kernel {

// Lanes of one block (kBatchBlock): padded lane counts are multiples of it, and each
// variant's vector width (2, 4 or 8 doubles) divides it.
inline constexpr int kBlock = 8;

// One batch's arrays, each run of `padded` values one vertex, link or set of lanes.
struct Args {
  int padded = 0;  // lanes, a multiple of kBlock
  int vertexCount = 0;
  int linkCount = 0;
  const std::uint8_t* vertexSlot = nullptr;
  const std::uint8_t* vertexLive = nullptr;
  const std::int16_t* linkA = nullptr;  // -1: no force
  const std::int16_t* linkB = nullptr;

  double *X, *Y;  // float values
  float* heading;
  double *MomentX, *MomentY, *MomentC;
  std::int16_t* Released;

  const float *Leng, *stren;
  const double* halfTens;  // 0.5 * Tens
  float* pushr;
  const std::int16_t *timing, *pspan;

  const std::int16_t* CyclePos;  // already advanced by phase A

  // Per vertex and lane: the radius made positive, as a double, and -1 for a wheel.
  const double* radius;
  const std::int64_t* wheel;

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

  // Auto Reverse per lane through phase C: the wall that reversed last (in: LastWallHit),
  // -1 when it fired in this step, -1 for an odd number of reversals in this step.
  std::int64_t *lastWall, *fired, *flipped;
};

void StepBaseline(const Args& a);
void StepAvx2(const Args& a);
void StepAvx512(const Args& a);

}  // namespace velk::batch_kernel
