// The batch step's phases B and C for the build's own target (SSE2 on x86-64).
#define VELK_BATCH_STEP StepBaseline
#define VELK_BATCH_WIDTH 2
#include "batch_kernel.inc"
