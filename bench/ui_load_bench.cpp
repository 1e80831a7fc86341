// Loading a file in the window (the controls brought up to date as a load does) against
// the headless load of velk-sim, on files of alternating mode records, which once ran
// the window's mode switch with its toolbar pictures for every record. Goal: the window
// within 1.5x of the headless load.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <fstream>
#include <string>

#include "core/model.h"
#include "files/scene_reader.h"
#include "qt_main.h"
#include "ui/form1.h"

namespace velk {
namespace {

// A file of n bytes or a little more: a few vertices, then "M1;M0;" over and over.
std::string ModeFile(const QTemporaryDir& dir, std::size_t bytes) {
  const std::string path = dir.filePath("modes.velk").toStdString();
  std::string text = "VX100|Y100|D1|;VX150|Y100|D2|;LA1|B2|L50|T0.9|;";
  while (text.size() < bytes) text += "M1;M0;";
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

void BM_HeadlessLoad(benchmark::State& state) {
  QTemporaryDir dir;
  const std::string path = ModeFile(dir, static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    Document d;
    ReadDocument(d, path);
    benchmark::DoNotOptimize(d.EditMode);
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_WindowLoad(benchmark::State& state) {
  QTemporaryDir dir;
  const std::string path = ModeFile(dir, static_cast<std::size_t>(state.range(0)));
  Form1Paths paths;
  paths.dialogFolder = dir.path().toStdString();
  Form1 window(paths);
  window.startup();
  for (auto _ : state) {
    window.scene().doc = Document{};
    File_Read(window.scene(), window.controls(), path);
    benchmark::DoNotOptimize(window.scene().doc.EditMode);
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

// 80 KB, and 20 MB (a tenth of the 200 MB file that froze the window for minutes).
BENCHMARK(BM_HeadlessLoad)->Arg(80 << 10)->Arg(20 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowLoad)->Arg(80 << 10)->Arg(20 << 20)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velk

VELK_QT_BENCHMARK_MAIN()
