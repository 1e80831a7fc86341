// What velk-sim's pictures cost inside the program, for the shared full scene (200
// vertices, 200 links, 20 wheels) at 640 x 341: the PNG after the steps (drawing and
// encoding), and the GIF of 1000 steps with a frame every 2 steps (steps, drawing and
// encoding). bench/export times the whole program and the files' sizes.
#include <benchmark/benchmark.h>

#include <cstddef>

#include "core/physics.h"
#include "render/gif_encoder.h"
#include "render/picture_export.h"
#include "render/renderer.h"
#include "support/shared_scenes.h"

namespace {

void BM_PngOfFullScene(benchmark::State& state) {
  velk::Scene s = velk::LoadSharedScene(velk::kFullScene);
  velk::Renderer r;
  r.resizeBuffer(640, 341);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const QByteArray png = velk::PngBytes(velk::DrawExportFrame(r, s, velk::ViewOptions{}));
    bytes = static_cast<std::size_t>(png.size());
    benchmark::DoNotOptimize(png.constData());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PngOfFullScene)->Unit(benchmark::kMicrosecond);

void BM_GifOfFullScene1000Steps(benchmark::State& state) {
  const velk::Scene start = velk::LoadSharedScene(velk::kFullScene);
  velk::PhysicsInputs inputs;
  velk::SetInputsView(inputs, 640, 341);
  std::size_t bytes = 0;
  for (auto _ : state) {
    velk::Scene s = start;
    velk::Renderer r;
    r.resizeBuffer(640, 341);
    bytes = 0;
    velk::GifEncoder gif(
        [&bytes](const unsigned char*, std::size_t n) {
          bytes += n;
          return true;
        },
        640, 341, 20,
        velk::ScenePalette(qRgb(255, 255, 255), qRgb(0, 0, 0), {r.VHoverVertex, r.VSelVertex}));
    for (int step = 0; step <= 1000; step += 2) {
      if (step > 0) velk::RunSteps(s.doc, 2, inputs);
      gif.addFrame(velk::DrawExportFrame(r, s, velk::ViewOptions{}));
    }
    if (!gif.finish()) state.SkipWithError("the GIF failed");
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_GifOfFullScene1000Steps)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
