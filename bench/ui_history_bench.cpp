// Benchmark of the window's history on a full scene (200 vertices, 200 links): the time of
// one undo and one redo with 1000 steps on the stack, the time of recording a step, and
// the memory the 1000 steps hold (counter bytes_per_step, and MB for all of them).
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "core/model.h"
#include "files/scene_reader.h"
#include "ui/history.h"

namespace velk {
namespace {

Document FullDocument() {
  std::ifstream in(std::string(VELK_TEST_SCENES) + "/full.velk", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  Document d;
  LoadDocument(d, text.str());
  return d;
}

// A history of n steps, each moving one vertex of the full scene a little, as drags do.
void Fill(History& h, Document& doc, int n) {
  for (int i = 0; i < n; ++i) {
    const Document before = doc;
    Vertex& v = doc.Vertices[1 + i % MaxVertices];
    v.X += 1.0f;
    h.recordStep("Move Vertex", before, doc, 0);
  }
}

void BM_UndoRedo(benchmark::State& state) {
  Document doc = FullDocument();
  History h(doc, [] {});
  Fill(h, doc, kUndoLimit);
  for (auto _ : state) {
    h.stack().undo();
    h.stack().redo();
    benchmark::DoNotOptimize(doc.Vertices[1].X);
  }
  state.counters["steps"] = h.stack().count();
}
BENCHMARK(BM_UndoRedo)->Unit(benchmark::kMicrosecond);

void BM_RecordStep(benchmark::State& state) {
  Document doc = FullDocument();
  History h(doc, [] {});
  for (auto _ : state) Fill(h, doc, 1);
}
BENCHMARK(BM_RecordStep)->Unit(benchmark::kMicrosecond);

void BM_MemoryOf1000Steps(benchmark::State& state) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    Document doc = FullDocument();
    History h(doc, [] {});
    Fill(h, doc, 1000);
    bytes = h.bytes();
  }
  state.counters["bytes_per_step"] = static_cast<double>(bytes) / 1000;
  state.counters["MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_MemoryOf1000Steps)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace velk

BENCHMARK_MAIN();
