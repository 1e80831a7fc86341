// Scene files on the full shared scene (200 vertices, 200 links): writing the text,
// saving it safely, loading it from memory and from disk; and reading a large file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/model.h"
#include "files/scene_reader.h"
#include "files/scene_writer.h"
#include "support/recording_controls.h"
#include "support/shared_scenes.h"

namespace {

namespace fs = std::filesystem;
using namespace velk;

// Times a scene's trip between memory and its text form. The two writing benchmarks load the scene
// once and then serialise the same document in each pass, while the three reading ones parse into
// a new scene in each pass. Setup, temporary files and their removal stay outside the timed loops,
// and byte totals turn most of the times into throughput.
const fs::path kFull = SharedScenePath(kFullScene);

std::string fullText() {
  // Binary mode keeps the bytes as they are on disk, so the text's size matches the file's.
  std::ifstream in(kFull, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

fs::path scratch(const std::string& name) {
  // The process id keeps runs at the same time apart, and the suffix keeps this program's own
  // files apart.
  return fs::temp_directory_path() / ("velk_files_bench_" + std::to_string(::getpid()) + name);
}

void BM_SceneText(benchmark::State& state) {
  const Scene s = LoadSharedScene(kFullScene);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string text = SceneText(s.doc);
    bytes += text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_SceneText);

void BM_FileSave(benchmark::State& state) {
  const Scene s = LoadSharedScene(kFullScene);
  const fs::path p = scratch("_save.velk");
  for (auto _ : state)
    if (!File_Save(s.doc, p.string())) state.SkipWithError("File_Save failed");
  fs::remove(p);
}
BENCHMARK(BM_FileSave)->Unit(benchmark::kMicrosecond);

void BM_LoadSceneText(benchmark::State& state) {
  const std::string text = fullText();
  for (auto _ : state) {
    // A new scene in each pass starts with empty tables; a reused one would already be full.
    Scene s;
    RecordingControls c;
    LoadSceneText(s, c, text);
    benchmark::DoNotOptimize(s.doc.Links[200].Leng);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LoadSceneText)->Unit(benchmark::kMicrosecond);

void BM_FileRead(benchmark::State& state) {
  const std::string path = kFull.string();
  for (auto _ : state) {
    Scene s;
    RecordingControls c;
    if (File_Read(s, c, path) != ReadStatus::Loaded) state.SkipWithError("File_Read failed");
    benchmark::DoNotOptimize(s.doc.Links[200].Leng);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fs::file_size(kFull)));
}
BENCHMARK(BM_FileRead)->Unit(benchmark::kMicrosecond);

// A file of state.range(0) MB: the full scene, then its records over and over (the
// tables are full, so each further record is read, parsed and refused).
void BM_FileReadLarge(benchmark::State& state) {
  const std::string text = fullText();
  // Shifting by 20 turns megabytes into bytes: 100 gives 104857600.
  const std::size_t target = static_cast<std::size_t>(state.range(0)) << 20;
  const fs::path p = scratch("_large.velk");
  {
    // The inner scope closes the stream, so everything is flushed before the size is taken and the
    // file is read.
    std::ofstream out(p, std::ios::binary);
    // Only whole copies are written, so the file can pass the target: a 30000-byte text would take
    // 3496 copies, 104880000 bytes.
    for (std::size_t n = 0; n < target; n += text.size()) out << text;
  }
  const auto size = fs::file_size(p);
  for (auto _ : state) {
    Scene s;
    RecordingControls c;
    File_Read(s, c, p.string());
    benchmark::DoNotOptimize(s.doc.Links[200].Leng);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
  fs::remove(p);
}
BENCHMARK(BM_FileReadLarge)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
