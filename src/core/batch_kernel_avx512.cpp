// The batch step's phases B and C for AVX-512 F, VL, DQ and BW.
#define VELK_BATCH_STEP StepAvx512
#define VELK_BATCH_WIDTH 8
#include "batch_kernel.inc"
