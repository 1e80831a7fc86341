// The body that velk-evolve and its MPI variant share: loading and checking what the
// options name, then the search, the progress line, the log, the best scene and the
// report.
#pragma once

#include <string>

#include "evolve/batch.h"
#include "evolve/problem.h"
#include "evolve_options.h"

namespace velk {

// Prints "PROGRAM: MESSAGE (try --help)" on standard error; returns 2.
int BadUse(const char* program, const std::string& message);

// The problem of the options for the bytes of the input file.
EvolveProblem ProblemFromBytes(const EvolveOptions& o, const std::string& bytes);

// Reads the input (or builds the task's scene, and takes the task's trial into o.trial)
// into *bytes and makes the problem, then checks that the outputs can be created. Returns
// 0, or the exit status after one line on standard error: 2 when the input or the task is
// missing, unreadable, bad or has no link to change, 1 when an output cannot be created.
// Nothing is written.
int PrepareEvolve(const char* program, EvolveOptions& o, std::string* bytes,
                  EvolveProblem* problem);

// Searches, shows progress on a terminal, writes the log and the best scene and prints
// the report. Returns the exit status.
int RunEvolve(const char* program, const EvolveOptions& o, const EvolveProblem& problem,
              BatchEvaluator& evaluator);

// The threads of one process: the option's, or every core.
unsigned ThreadsOf(const EvolveOptions& o);

}  // namespace velk
