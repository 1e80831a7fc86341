// Benchmark of the window's history on a full scene (200 vertices, 200 links): the time of
// one undo and one redo with 1000 steps on the stack (alone, and through the window's menu
// entries), the time of recording a step, and the memory the 1000 steps hold (counter
// bytes_per_step, and MB for all of them). Goals: undo and redo under 1 ms each, 1000
// steps under 50 MB.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QTemporaryDir>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/model.h"
#include "files/scene_reader.h"
#include "qt_main.h"
#include "ui/form1.h"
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

// With state.range(0) blocks in the scene: every step's documents share them.
void BM_MemoryOf1000Steps(benchmark::State& state) {
  std::size_t bytes = 0;
  std::vector<Block> blocks;
  for (int b = 0; b < state.range(0); ++b)
    blocks.push_back({.X = 30.0f * static_cast<float>(b), .Y = 0, .W = 20, .H = 5});
  for (auto _ : state) {
    Document doc = FullDocument();
    doc.Blocks.assign(blocks);
    History h(doc, [] {});
    Fill(h, doc, 1000);
    bytes = h.bytes();
  }
  state.counters["bytes_per_step"] = static_cast<double>(bytes) / 1000;
  state.counters["MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_MemoryOf1000Steps)->Arg(0)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Undo and redo through the window's menu entries: the document put back and the window
// brought up to date with it (panels, mode pictures, speed label, sliders, handles).
void BM_WindowUndoRedo(benchmark::State& state) {
  QTemporaryDir dir;
  Form1Paths paths;
  paths.dialogFolder = dir.path().toStdString();
  paths.resumeFile = paths.dialogFolder + "/resume.velk";
  Form1 window(paths);
  window.startup();
  Scene& s = window.scene();
  s.doc = FullDocument();
  Fill(window.history(), s.doc, kUndoLimit);
  QAction* undo = window.findChild<QAction*>("mnuUndo");
  QAction* redo = window.findChild<QAction*>("mnuRedo");
  for (auto _ : state) {
    undo->trigger();
    redo->trigger();
  }
  state.counters["steps"] = window.history().stack().count();
}
BENCHMARK(BM_WindowUndoRedo)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velk

VELK_QT_BENCHMARK_MAIN()
