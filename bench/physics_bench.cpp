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

// The first n vertices of the full scene with every link among them (9 links for 10
// vertices, 19 for 20, 50 for 50, 100 for 100): small bots as the optimiser runs them.
Scene CutScene(int n) {
  Scene s = LoadSharedScene(kFullScene);
  for (int i = n + 1; i <= MaxVertices; ++i) s.Vertices[i].InUse = kFalse;
  for (int k = 1; k <= MaxLinks; ++k) {
    Link& l = s.Links[k];
    if (l.id1 > n || l.id2 > n) l.InUse = kFalse;
  }
  return s;
}

// Steps in runs of 1000, as a trial runs them: the cost per step should follow the number
// of live objects (items are steps).
void BM_RunStepsBot(benchmark::State& state) {
  const Scene start = CutScene(static_cast<int>(state.range(0)));
  Scene s = start;
  const PhysicsInputs in{};
  long runs = 0;
  for (auto _ : state) {
    RunSteps(s, 1000, in);
    benchmark::ClobberMemory();
    if (++runs % 20 == 0) {
      state.PauseTiming();
      if (!Finite(s)) state.SkipWithError("scene became non-finite");
      s = start;
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_RunStepsBot)
    ->ArgName("vertices")
    ->Arg(0)
    ->Arg(10)
    ->Arg(20)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200);

}  // namespace
}  // namespace velk

BENCHMARK_MAIN();
