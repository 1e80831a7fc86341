// The body that velk-evolve and its MPI variant share: loading and checking what the
// options name, then the search, the progress line, the log, checkpoints, the best scene
// and the report.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "evolve/batch.h"
#include "evolve/problem.h"
#include "evolve_app/checkpoint.h"
#include "evolve_options.h"

namespace velk {

// Exit status of a run stopped by a signal, --stop-after or a silent rank, which a
// checkpoint lets go on.
inline constexpr int kExitStopped = 3;

// Prints "PROGRAM: MESSAGE (try --help)" on standard error; returns 2.
int BadUse(const char* program, const std::string& message);

// What a run starts from: the input's scene text, its problem and, with --resume, the
// checkpoint to go on from.
struct EvolveStart {
  std::string bytes;
  EvolveProblem problem;
  std::optional<Checkpoint> resume;
};

// The problem of the options for the bytes of the input file; with --body, a body space
// that cannot be made leaves the problem without one and says why in *error.
EvolveProblem ProblemFromBytes(const EvolveOptions& o, const std::string& bytes,
                               std::string* error = nullptr);

// Reads the input (or builds the task's scene, and takes the task's trial into o.trial)
// and makes the problem, reads the --resume checkpoint, then checks that the outputs can
// be created. Returns 0, or the exit status after one line on standard error: 2 when the
// input, the task or the checkpoint is missing, unreadable or bad, the checkpoint is of
// another run, or the input has no link to change; 1 when an output cannot be created.
// Nothing is written.
int PrepareEvolve(const char* program, EvolveOptions& o, EvolveStart* start);

// Searches, shows progress on a terminal, writes checkpoints, the log and the best scene
// and prints the report. Returns the exit status; kExitStopped, with the checkpoint of the
// last finished generation written and "stopped, resumable: FILE" on standard error, when
// the search was stopped.
int RunEvolve(const char* program, const EvolveOptions& o, const EvolveStart& start,
              BatchEvaluator& evaluator);

// --status FILE: prints the checkpoint's progress. 0, or 2 after one line.
int PrintCheckpointStatus(const char* program, const std::string& path);

// The threads of one process: the option's, or every core.
unsigned ThreadsOf(const EvolveOptions& o);

}  // namespace velk
