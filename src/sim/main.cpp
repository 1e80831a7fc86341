// velk-sim: loads a scene as the window's loader does, runs physics steps without a
// window, and writes the resulting scene (or, with --bench, the speed of the steps, of K
// copies in lock step with --lanes K; with --report, the score of the optimiser's trial;
// with --png, --gif or --trace, pictures of the run drawn by the window's renderer and the
// vertex positions).
// Exit status: 0 done, 1 the result could not be written, 2 bad use (nothing written).
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "core/batch_physics.h"
#include "core/model.h"
#include "core/physics.h"
#include "evolve/trial.h"
#include "files/scene_reader.h"
#include "files/scene_writer.h"
#ifdef VELK_SIM_EXPORTS
#include "exports.h"
#endif
#include "output_notes.h"
#include "sim_options.h"

namespace {

int badUse(const std::string& message) {
  std::fprintf(stderr, "velk-sim: %s (try --help)\n", message.c_str());
  return 2;
}

int run(const velk::SimOptions& o) {
  using namespace velk;
  // The same load as the window's: records, mode switches and the slider rounding.
  Document doc;
  if (const auto bad = ReadProgramInput("velk-sim", o.in, doc)) return badUse(*bad);
  std::string error;

  if (o.report) {
    TrialSetup trial = o.trial;
    trial.descriptors = true;  // the report gives the behaviour descriptors too
    const std::string line = ReportJson(trial, RunTrial(doc, trial)) + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
      std::fprintf(stderr, "velk-sim: cannot write to standard output\n");
      return 1;
    }
    return 0;
  }

  // The steps run whatever mode the file was saved in.
  PhysicsInputs inputs;
  inputs.ceiling = o.ceiling;
  inputs.walls = o.forceWalls || (!o.noWalls && doc.SideWalls);
  inputs.autoReverse = o.autoReverse;
  inputs.paused = o.paused;
  SetInputsView(inputs, o.width, o.height);  // RightWall = W - 3, Ceiling = H - 6
#ifdef VELK_SIM_EXPORTS
  if (!o.png.empty() || !o.gif.empty() || !o.trace.empty()) return RunWithExports(doc, o, inputs);
#endif
  // With --lanes, K copies of the document run in lock step; lane 0, bit for bit what the
  // single step gives, is the scene written.
  PhysicsBatch batch;
  if (o.lanes > 0) {
    const std::vector<Document> copies(static_cast<std::size_t>(o.lanes), doc);
    batch.Load(copies);  // copies of one document: one topology, the same blocks
  }
  const auto start = std::chrono::steady_clock::now();
  if (o.lanes > 0)
    batch.Run(o.steps, std::span<const PhysicsInputs>(&inputs, 1));
  else
    RunSteps(doc, o.steps, inputs);
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  if (o.lanes > 0) batch.StoreLane(0, doc);

  // "-" is standard output, as when no --out is given.
  const bool toFile = !o.out.empty() && o.out != "-";
  if (toFile || !o.bench) velk::TellNonFinite(toFile ? o.out : "-", doc);
  if (toFile && !File_Save(doc, o.out, &error)) {
    std::fprintf(stderr, "velk-sim: %s\n", error.c_str());
    return 1;
  }
  if (o.bench) {
    const double seconds = elapsed.count();
    const double steps = static_cast<double>(o.steps) * (o.lanes > 0 ? o.lanes : 1);
    const double rate = seconds > 0 ? steps / seconds : 0;
    if (o.lanes > 0)
      std::printf("%.0f lane-steps/s (%d lanes, %s)\n", rate, o.lanes,
                  BatchIsaName(BestBatchIsa()));
    else
      std::printf("%.0f steps/s\n", rate);
  } else if (!toFile) {
    const std::string text = SceneText(doc);
    std::fwrite(text.data(), 1, text.size(), stdout);
  }
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "velk-sim: cannot write to standard output\n");
    return 1;
  }
  return 0;
}

#ifdef VELK_SIM_HELPER
// Runs the same command line in velk-sim-pictures, beside this program in the build or in
// VELK_SIM_HELPER_DIR (relative to this program's folder) when installed. Returns only
// when neither can be started.
int runWithPictures(char** argv) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  const fs::path folder = ec ? fs::path(".") : self.parent_path();
  int err = ENOENT;
  for (const fs::path& helper :
       {folder / VELK_SIM_HELPER,
        (folder / VELK_SIM_HELPER_DIR / VELK_SIM_HELPER).lexically_normal()}) {
    ::execv(helper.c_str(), argv);
    if (errno != ENOENT) err = errno;
  }
  std::fprintf(stderr, "velk-sim: cannot start %s for the pictures: %s\n", VELK_SIM_HELPER,
               std::strerror(err));
  return 1;
}
#endif

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const auto parsed = velk::ParseSimOptions(args);
  if (const auto* e = std::get_if<velk::cli::UsageError>(&parsed)) return badUse(e->message);
  if (std::holds_alternative<velk::cli::Help>(parsed)) {
    std::fputs(velk::SimUsage().c_str(), stdout);
    return 0;
  }
  const auto& o = std::get<velk::SimOptions>(parsed);
#ifdef VELK_SIM_HELPER
  if (!o.png.empty() || !o.gif.empty() || !o.trace.empty()) return runWithPictures(argv);
#endif
  return run(o);
}
