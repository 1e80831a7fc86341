// Time of one rendered frame of a full scene (all 200 vertex and link slots live, 20
// wheels, every link a muscle, link handles on): the strip cleared and marked, the scene
// drawn, the strip finished. At the normal view size and at a full-screen size.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "../tests/render/full_scene.h"
#include "core/recording_controls.h"
#include "render/renderer.h"

namespace {

void BM_RenderFrame(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  velk::Scene s = velk::FullScene(width, height);
  velk::RecordingControls c;
  c.handles = true;
  velk::Renderer r;
  r.resizeBuffer(width, height);
  const velk::Link& picked = s.Links[s.CurrentLink];
  for (auto _ : state) {
    r.clearStrip();
    r.stampStripMarker(picked.timing, 17 - static_cast<int>(picked.stren));
    r.drawScene(s, c);
    r.finishStrip(s);
    benchmark::DoNotOptimize(r.Buffer.constBits());
    benchmark::DoNotOptimize(r.CycleBuffer.constBits());
  }
}
BENCHMARK(BM_RenderFrame)
    ->Args({640, 341})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMicrosecond)
    ->ArgNames({"w", "h"});

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
