// velk-evolve-mpi: velk-evolve with each batch of trials spread over the processes that
// mpirun starts, on any number of hosts. Rank 0 reads the input, runs the search and
// writes the results; rank 0 hands each batch out in chunks to whichever rank is free, and
// every rank scores its chunks on its own threads. The same input, options and seed give
// the same results as velk-evolve.
#include <mpi.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "evolve/batch.h"
#include "evolve_options.h"
#include "mpi_batch.h"
#include "run.h"
#include "stop_signals.h"

namespace {

using namespace velk;

// Threads per process unless told: the cores of the host shared among its ranks.
unsigned DefaultThreads(MPI_Comm world) {
  MPI_Comm host;
  MPI_Comm_split_type(world, MPI_COMM_TYPE_SHARED, 0, MPI_INFO_NULL, &host);
  int onHost = 1;
  MPI_Comm_size(host, &onHost);
  MPI_Comm_free(&host);
  const unsigned share = HardwareThreads() / static_cast<unsigned>(onHost);
  return share > 0 ? share : 1;
}

int Main(const std::vector<std::string>& args) {
  const char* program = "velk-evolve-mpi";
  MPI_Comm world = MPI_COMM_WORLD;
  int rank = 0;
  MPI_Comm_rank(world, &rank);
  // Every rank reads the same arguments the same way; rank 0 alone speaks.
  const auto parsed = ParseEvolveOptions(args, EvolveProgram::Mpi);
  if (const auto* e = std::get_if<cli::UsageError>(&parsed))
    return rank == 0 ? BadUse(program, e->message) : 2;
  if (std::holds_alternative<cli::Help>(parsed)) {
    if (rank == 0) std::fputs(EvolveUsage(EvolveProgram::Mpi).c_str(), stdout);
    return 0;
  }
  EvolveOptions o = std::get<EvolveOptions>(parsed);
  if (!o.status.empty()) return rank == 0 ? PrintCheckpointStatus(program, o.status) : 0;
  // Every rank catches the stop signals that mpirun passes on (SIGUSR1's own action would
  // end the rank and with it the job); rank 0 stops the search and writes.
  CatchStopSignals();

  // Rank 0 reads the input and checks the outputs; the others learn the outcome and get
  // the input's bytes, so that the hosts need not share a file system.
  EvolveStart start;
  std::string& bytes = start.bytes;
  int status = rank == 0 ? PrepareEvolve(program, o, &start) : 0;
  MPI_Bcast(&status, 1, MPI_INT, 0, world);
  if (status != 0) return status;
  // A task's trial is read by rank 0 alone; the others get it as they get the scene.
  static_assert(std::is_trivially_copyable_v<TrialSetup>);
  MPI_Bcast(&o.trial, static_cast<int>(sizeof o.trial), MPI_BYTE, 0, world);
  std::uint64_t size = bytes.size();
  MPI_Bcast(&size, 1, MPI_UINT64_T, 0, world);
  bytes.resize(size);
  MPI_Bcast(bytes.data(), static_cast<int>(size), MPI_CHAR, 0, world);
  if (rank != 0) start.problem = ProblemFromBytes(o, bytes);  // the same load as rank 0's

  const unsigned threads = o.threads > 0 ? o.threads : DefaultThreads(world);
  if (rank != 0) {
    ServeBatches(start.problem, threads, world);
    return 0;
  }
  MpiBatchEvaluator evaluator(start.problem, threads, world, std::chrono::seconds(o.chunkTimeout));
  status = RunEvolve(program, o, start, evaluator);
  // A rank that hangs would never answer: the checkpoint is written, the job ends.
  if (evaluator.lostRank()) MPI_Abort(world, status);
  evaluator.Finish();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  int provided = 0;
  // Only the main thread of each process calls MPI; the trial threads never do.
  MPI_Init_thread(&argc, &argv, MPI_THREAD_FUNNELED, &provided);
  const int status = Main(std::vector<std::string>(argv + 1, argv + argc));
  MPI_Finalize();
  return status;
}
