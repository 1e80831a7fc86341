// Phases B and C of the lock-step batch, built once per instruction set (batch_kernel.inc
// compiled with its flags); batch_physics.cpp picks one at run time. Only plain
// pointers cross this line: no vector type and no inline library function is shared
// between the variants, so no variant's code can stand in for another's.
#pragma once

#include <cstdint>

namespace velk::batch_kernel {

// Lanes of one vector block (kBatchBlock).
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

  float *X, *Y, *heading;
  double *MomentX, *MomentY, *MomentC;
  std::int16_t *Radius, *HasWheel, *Released;

  const float *Leng, *Tens, *stren;
  float* pushr;
  const std::int16_t *timing, *pspan;

  const std::int16_t* CyclePos;  // already advanced by phase A
  std::int16_t* LastWallHit;
  float* MuscleSpeed;
  const float *Gravity, *Atmosphere, *WallBounce, *WallFriction, *Wind;

  // Inputs per lane: masks are -1 (on) or 0 (off); held is the held slot, 0 none.
  const std::int32_t *paused, *ceiling, *walls, *autoReverse, *held;
  const float *RightWall, *CeilingY;

  float* restLength;       // scratch, one per link and lane
  std::int32_t* reversed;  // out per lane: -1 when Auto Reverse fired in this step
};

void StepBaseline(const Args& a);
void StepAvx2(const Args& a);
void StepAvx512(const Args& a);

}  // namespace velk::batch_kernel
