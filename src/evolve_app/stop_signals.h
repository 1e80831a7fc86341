// The signals that stop a long run: SIGTERM (a job scheduler's end, mpirun's forward),
// SIGINT (Ctrl+C) and SIGUSR1 (a scheduler's warning before the time limit) raise a flag
// that the search and its evaluators poll, so that the run ends with a checkpoint of its
// last finished generation. Once one has come, SIGINT ends the process at once.
#pragma once

#include <atomic>

namespace velk {

void CatchStopSignals();
const std::atomic<bool>& StopSignalled();

}  // namespace velk
