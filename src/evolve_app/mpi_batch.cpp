#include "mpi_batch.h"

#include <chrono>
#include <cstdint>
#include <limits>
#include <thread>

namespace velk {
namespace {

// The batch size that tells the other ranks to stop.
constexpr std::uint64_t kStop = std::numeric_limits<std::uint64_t>::max();

// The first candidate of rank r's slice: contiguous slices, as even as they can be.
std::uint64_t SliceStart(std::uint64_t n, int rank, int ranks) {
  return n * static_cast<std::uint64_t>(rank) / static_cast<std::uint64_t>(ranks);
}

// Waits for a non-blocking collective without spinning: a rank that waits for others
// sleeps, leaving its core to the trials of this and other processes on the host (a
// blocking MPI call would poll at full speed the whole time).
void Await(MPI_Request& request) {
  for (int polls = 0;; ++polls) {
    int done = 0;
    MPI_Test(&request, &done, MPI_STATUS_IGNORE);
    if (done) return;
    if (polls >= 100) std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
}

// The batch size from rank 0, or kStop.
void Header(std::uint64_t& n, MPI_Comm comm) {
  MPI_Request r;
  MPI_Ibcast(&n, 1, MPI_UINT64_T, 0, comm, &r);
  Await(r);
}

struct Layout {
  std::vector<int> counts, displs;  // per rank, in units of the element sent
};

Layout Slices(std::uint64_t n, int ranks, std::uint64_t unit) {
  Layout l;
  for (int r = 0; r < ranks; ++r) {
    const std::uint64_t a = SliceStart(n, r, ranks), b = SliceStart(n, r + 1, ranks);
    l.counts.push_back(static_cast<int>((b - a) * unit));
    l.displs.push_back(static_cast<int>(a * unit));
  }
  return l;
}

// One batch on every rank: the candidates of all (rank 0) are scattered, each rank's
// slice scored, the scores gathered back in order into all (rank 0).
std::vector<double> ScoreSlice(ThreadBatchEvaluator& local, std::size_t genes, std::uint64_t n,
                               const std::vector<int>& flat, MPI_Comm comm) {
  int rank = 0, ranks = 1;
  MPI_Comm_rank(comm, &rank);
  MPI_Comm_size(comm, &ranks);
  const Layout genesOf = Slices(n, ranks, genes);
  const Layout scoresOf = Slices(n, ranks, 1);
  const int mine = scoresOf.counts[static_cast<std::size_t>(rank)];

  std::vector<int> slice(static_cast<std::size_t>(mine) * genes);
  MPI_Request r;
  MPI_Iscatterv(flat.data(), genesOf.counts.data(), genesOf.displs.data(), MPI_INT, slice.data(),
                static_cast<int>(slice.size()), MPI_INT, 0, comm, &r);
  Await(r);
  std::vector<Candidate> batch(static_cast<std::size_t>(mine));
  for (std::size_t i = 0; i < batch.size(); ++i)
    batch[i].assign(slice.begin() + static_cast<std::ptrdiff_t>(i * genes),
                    slice.begin() + static_cast<std::ptrdiff_t>((i + 1) * genes));
  const std::vector<double> scores = local.Evaluate(batch);

  std::vector<double> all(rank == 0 ? n : 0);
  MPI_Igatherv(scores.data(), mine, MPI_DOUBLE, all.data(), scoresOf.counts.data(),
               scoresOf.displs.data(), MPI_DOUBLE, 0, comm, &r);
  Await(r);
  return all;
}

}  // namespace

MpiBatchEvaluator::MpiBatchEvaluator(const EvolveProblem& problem, unsigned threads, MPI_Comm comm)
    : problem_(problem), local_(problem, threads), comm_(comm) {}

MpiBatchEvaluator::~MpiBatchEvaluator() { Finish(); }

std::vector<double> MpiBatchEvaluator::Evaluate(const std::vector<Candidate>& batch) {
  std::uint64_t n = batch.size();
  Header(n, comm_);
  const std::size_t genes = problem_.genes();
  std::vector<int> flat;
  flat.reserve(batch.size() * genes);
  for (const Candidate& c : batch) flat.insert(flat.end(), c.begin(), c.end());
  return ScoreSlice(local_, genes, n, flat, comm_);
}

void MpiBatchEvaluator::Finish() {
  if (finished_) return;
  finished_ = true;
  std::uint64_t stop = kStop;
  Header(stop, comm_);
}

void ServeBatches(const EvolveProblem& problem, unsigned threads, MPI_Comm comm) {
  ThreadBatchEvaluator local(problem, threads);
  for (;;) {
    std::uint64_t n = 0;
    Header(n, comm);
    if (n == kStop) return;
    ScoreSlice(local, problem.genes(), n, {}, comm);
  }
}

}  // namespace velk
