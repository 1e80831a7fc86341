// Time of one rendered frame of a full scene (all 200 vertex and link slots live, 20
// wheels, every link a muscle, link handles on): the strip cleared and marked, the scene
// drawn, the strip finished. At the normal view size and at a full-screen size, and at
// the full-screen size with the bot stretched over the whole view (long links).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cmath>

#include "render/renderer.h"
#include "support/marked_full_scene.h"

namespace {

void BM_RenderFrame(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  velk::Scene s = velk::MarkedFullScene(width, height, state.range(2) != 0);
  velk::ViewOptions view;
  view.handles = true;
  velk::Renderer r;
  r.resizeBuffer(width, height);
  const velk::Link& picked = s.doc.Links[s.interaction.CurrentLink];
  for (auto _ : state) {
    r.clearStrip();
    // Marker row 17 - stren rounded to nearest (the strengths here are whole numbers).
    r.stampStripMarker(picked.timing, static_cast<int>(std::nearbyint(17.0f - picked.stren)));
    velk::UpdateLinkHandles(s.doc, s.handles);
    r.drawScene(s, view, [] {});
    r.finishStrip(s.doc);
    benchmark::DoNotOptimize(r.Buffer.constBits());
    benchmark::DoNotOptimize(r.CycleBuffer.constBits());
  }
}
BENCHMARK(BM_RenderFrame)
    ->Args({640, 341, 0})
    ->Args({1920, 1080, 0})
    ->Args({1920, 1080, 1})
    ->Unit(benchmark::kMicrosecond)
    ->ArgNames({"w", "h", "spread"});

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
