// velk-evolve: searches the muscle settings of a scene that score best for a goal, with
// batches of trials on threads. Exit status: 0 done, 1 a result could not be written,
// 2 bad use (nothing written), 3 stopped with a checkpoint to resume from.
#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "evolve/batch.h"
#include "evolve_options.h"
#include "run.h"
#include "stop_signals.h"

int main(int argc, char** argv) {
  using namespace velk;
  const char* program = "velk-evolve";
  const auto parsed = ParseEvolveOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (const auto* e = std::get_if<cli::UsageError>(&parsed)) return BadUse(program, e->message);
  if (std::holds_alternative<cli::Help>(parsed)) {
    std::fputs(EvolveUsage(EvolveProgram::Threads).c_str(), stdout);
    return 0;
  }
  EvolveOptions o = std::get<EvolveOptions>(parsed);
  if (!o.status.empty()) return PrintCheckpointStatus(program, o.status);
  CatchStopSignals();
  EvolveStart start;
  if (const int status = PrepareEvolve(program, o, &start)) return status;
  ThreadBatchEvaluator evaluator(start.problem, ThreadsOf(o));
  return RunEvolve(program, o, start, evaluator);
}
