// Benchmark of the physics step on the shared full scene (tests/shared/full.velk): 200
// vertices and 200 links, every slot live, 20 wheels, every fifth link a muscle; the same
// scene that velk-sim --bench runs.
#include <benchmark/benchmark.h>

#include <cmath>

#include "core/model.h"
#include "core/physics.h"
#include "support/shared_scenes.h"

namespace velk {
namespace {

bool Finite(const Scene& s) {
  for (int i = 1; i <= MaxVertices; ++i) {
    const Vertex& v = s.Vertices[i];
    if (!std::isfinite(v.X) || !std::isfinite(v.Y) || !std::isfinite(v.MomentX) ||
        !std::isfinite(v.MomentY))
      return false;
  }
  return true;
}

void BM_CyclePhysicsFullScene(benchmark::State& state) {
  const Scene start = LoadSharedScene(kFullScene);
  Scene s = start;
  const PhysicsInputs in{};
  long steps = 0;
  for (auto _ : state) {
    Cycle_Physics(s, in);
    benchmark::ClobberMemory();
    // Start over now and then, outside the timed region, so that a long run keeps
    // measuring a moving scene rather than one that has come to rest.
    if (++steps % 20000 == 0) {
      state.PauseTiming();
      if (!Finite(s)) state.SkipWithError("scene became non-finite");
      s = start;
      state.ResumeTiming();
    }
  }
  if (!Finite(s)) state.SkipWithError("scene became non-finite");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CyclePhysicsFullScene);

}  // namespace
}  // namespace velk

BENCHMARK_MAIN();
