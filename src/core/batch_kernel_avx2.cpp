// The batch step's phases B and C for AVX2 (built with -mavx2 alone: no FMA instructions).
#define VELK_BATCH_STEP StepAvx2
#define VELK_BATCH_WIDTH 4
#include "batch_kernel.inc"
