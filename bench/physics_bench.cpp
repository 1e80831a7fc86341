// Benchmark of the physics step on a full scene: 200 vertices and 200 links, every slot live.
// The scene is ten soft rings of 20 vertices resting on the floor, every fourth link a
// muscle and every fifth vertex a small wheel; it stays bounded under gravity, so the
// timed steps do representative work for as long as the benchmark runs.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

#include "core/model.h"
#include "core/physics.h"

namespace velk {
namespace {

Scene FullScene() {
  Scene s;
  SetViewGeometry(s, 640, 341);
  constexpr int kRings = 10, kPerRing = 20;
  constexpr double kRadius = 25;
  const double step = 2 * std::numbers::pi / kPerRing;
  const float side = static_cast<float>(2 * kRadius * std::sin(step / 2));
  int n = 0;
  for (int ring = 0; ring < kRings; ++ring) {
    const double cx = 35 + 63.0 * ring;
    const int first = n + 1;
    for (int j = 0; j < kPerRing; ++j) {
      Vertex& v = s.Vertices[++n];
      v.InUse = kTrue;
      v.X = static_cast<float>(cx + kRadius * std::cos(j * step));
      v.Y = static_cast<float>(kRadius + 2 + kRadius * std::sin(j * step));
      v.MomentX = 0.05 * (ring - 4.5);
      v.phase = 1;
      if (j % 5 == 0) {
        v.Radius = 3;
        v.HasWheel = kTrue;
      }
    }
    for (int j = 0; j < kPerRing; ++j) {
      Link& l = s.Links[first + j];
      l.InUse = kTrue;
      l.id1 = static_cast<std::int16_t>(first + j);
      l.id2 = static_cast<std::int16_t>(first + (j + 1) % kPerRing);
      l.Leng = side;
      l.Tens = 0.6f;
      l.timing = static_cast<std::int16_t>((ring * 37 + j * 11) % 201);
      l.pspan = 40;
      l.stren = j % 4 == 0 ? (ring % 2 ? 20.0f : -10.0f) : 0.0f;
    }
  }
  return s;
}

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
  const Scene start = FullScene();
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
