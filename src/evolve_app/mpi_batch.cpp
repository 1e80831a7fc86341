#include "mpi_batch.h"

#include <sys/prctl.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <deque>
#include <mutex>
#include <numeric>
#include <thread>
#include <utility>
#include <vector>

#include "core/batch_physics.h"

namespace velk {
namespace {

constexpr int kOrderTag = 1;   // rank 0 to a rank: a chunk's genes, or nothing to stop
constexpr int kScoresTag = 2;  // a rank to rank 0: the chunk's scores in its order

// A waiting rank's pause between polls: short enough that the end of a batch waits little
// for its last scores.
constexpr std::chrono::microseconds kPause{50};
// Rank 0's pause while every other rank holds a second chunk: none of them can run out of
// work before a chunk's trials are over (milliseconds), so rank 0 wakes less often.
constexpr std::chrono::microseconds kLongPause{400};

// Calls done() until it returns true without spinning: after a hundred quick polls the
// caller sleeps pause() between polls, leaving its core to the trials of this and other
// processes on the host (a blocking MPI call would poll at full speed the whole time).
template <class Done, class Pause>
void PollUntil(Done done, Pause pause) {
  for (int polls = 0; !done(); ++polls)
    if (polls >= 100) std::this_thread::sleep_for(pause());
}

// Lets this thread's pauses end when asked rather than up to 50 µs later (Linux's default
// timer slack), which would double the short pause at the end of a batch.
void TightenPauses() { prctl(PR_SET_TIMERSLACK, 1000UL, 0UL, 0UL, 0UL); }

template <class Done>
void PollUntil(Done done) {
  PollUntil(done, [] { return kPause; });
}

void Await(MPI_Request& request) {
  PollUntil([&] {
    int flag = 0;
    MPI_Test(&request, &flag, MPI_STATUS_IGNORE);
    return flag != 0;
  });
}

// The candidates of a batch not yet handed out, shared by rank 0's trial threads and its
// main thread, which hands chunks to the other ranks.
class Pending {
 public:
  explicit Pending(std::size_t n) : n_(n) {}
  // The next `size` candidates (fewer at the end) as [first, last); empty when none is left.
  std::pair<std::size_t, std::size_t> Take(std::size_t size) {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::size_t first = next_;
    next_ = std::min(n_, next_ + size);
    return {first, next_};
  }
  std::size_t Left() {
    std::lock_guard<std::mutex> lock(mutex_);
    return n_ - next_;
  }

 private:
  std::mutex mutex_;
  std::size_t n_, next_ = 0;
};

// A chunk out at another rank: its order (kept until sent) and where its scores land.
struct Chunk {
  std::vector<int> order;
  MPI_Request send = MPI_REQUEST_NULL, recv = MPI_REQUEST_NULL;
};

}  // namespace

MpiBatchEvaluator::MpiBatchEvaluator(const EvolveProblem& problem, unsigned threads, MPI_Comm comm)
    : problem_(problem), threads_(threads), comm_(comm) {
  TightenPauses();
  int ranks = 1;
  MPI_Comm_size(comm, &ranks);
  ranks_.resize(static_cast<std::size_t>(ranks));
  MPI_Gather(&threads_, 1, MPI_UNSIGNED, ranks_.data(), 1, MPI_UNSIGNED, 0, comm);
}

MpiBatchEvaluator::~MpiBatchEvaluator() { Finish(); }

std::vector<double> MpiBatchEvaluator::Evaluate(const std::vector<Candidate>& batch) {
  const std::size_t n = batch.size();
  std::vector<double> scores(n);
  if (n == 0) return scores;
  // Groups as the threaded evaluator makes them over every thread of every rank: as long
  // as the batch step's lanes, down to one vector block when the threads would idle.
  const unsigned all = std::accumulate(ranks_.begin(), ranks_.end(), 0u);
  const std::size_t group = std::clamp<std::size_t>((n + all - 1) / all, kBatchBlock, kBatchLanes);
  // While this much is left, a rank may hold a second chunk, so that it never waits for
  // rank 0's answer; near the end of the batch each holds one, so that none is left with
  // a queue while others idle.
  const std::size_t round = group * all;
  Pending pending(n);

  // Rank 0's own trial threads, each taking one group at a time.
  std::vector<std::thread> local;
  for (unsigned t = 0; t < threads_; ++t)
    local.emplace_back([&] {
      for (;;) {
        const auto [first, last] = pending.Take(group);
        if (first == last) return;
        EvaluateRange(problem_, batch, first, last, scores.data());
      }
    });

  // A chunk of threads × group candidates to rank r: its genes sent, its scores received
  // straight into their slots. False when nothing is left.
  std::vector<std::deque<Chunk>> out(ranks_.size());
  auto give = [&](std::size_t r) {
    const auto [first, last] = pending.Take(group * ranks_[r]);
    if (first == last) return false;
    Chunk& c = out[r].emplace_back();
    for (std::size_t i = first; i < last; ++i)
      c.order.insert(c.order.end(), batch[i].begin(), batch[i].end());
    const int rank = static_cast<int>(r);
    MPI_Isend(c.order.data(), static_cast<int>(c.order.size()), MPI_INT, rank, kOrderTag, comm_,
              &c.send);
    MPI_Irecv(scores.data() + first, static_cast<int>(last - first), MPI_DOUBLE, rank, kScoresTag,
              comm_, &c.recv);
    return true;
  };
  auto refill = [&](std::size_t r) {
    if (out[r].empty()) give(r);
    if (out[r].size() == 1 && pending.Left() >= round) give(r);
  };
  for (std::size_t r = 1; r < ranks_.size(); ++r) refill(r);

  // Each rank's chunks come back in the order they went out: the first one's scores tell
  // that the rank is ready for more.
  bool queued = false;  // every other rank holds two chunks
  PollUntil(
      [&] {
        bool waiting = false;
        queued = true;
        for (std::size_t r = 1; r < ranks_.size(); ++r) {
          while (!out[r].empty()) {
            int done = 0;
            MPI_Test(&out[r].front().recv, &done, MPI_STATUS_IGNORE);
            if (!done) break;
            MPI_Wait(&out[r].front().send, MPI_STATUS_IGNORE);  // sent: its scores came back
            out[r].pop_front();
            refill(r);
          }
          waiting = waiting || !out[r].empty();
          queued = queued && out[r].size() == 2;
        }
        return !waiting;
      },
      [&] { return queued ? kLongPause : kPause; });
  for (std::thread& t : local) t.join();
  return scores;
}

void MpiBatchEvaluator::Finish() {
  if (finished_) return;
  finished_ = true;
  std::vector<MPI_Request> stops(ranks_.size(), MPI_REQUEST_NULL);
  for (std::size_t r = 1; r < ranks_.size(); ++r)
    MPI_Isend(nullptr, 0, MPI_INT, static_cast<int>(r), kOrderTag, comm_, &stops[r]);
  for (MPI_Request& s : stops) Await(s);
}

void ServeBatches(const EvolveProblem& problem, unsigned threads, MPI_Comm comm) {
  MPI_Gather(&threads, 1, MPI_UNSIGNED, nullptr, 1, MPI_UNSIGNED, 0, comm);
  TightenPauses();
  ThreadBatchEvaluator local(problem, threads);
  const std::size_t genes = problem.genes();
  for (;;) {
    MPI_Message message;
    MPI_Status status;
    PollUntil([&] {
      int flag = 0;
      MPI_Improbe(0, kOrderTag, comm, &flag, &message, &status);
      return flag != 0;
    });
    int count = 0;
    MPI_Get_count(&status, MPI_INT, &count);
    std::vector<int> order(static_cast<std::size_t>(count));
    MPI_Mrecv(order.data(), count, MPI_INT, &message, MPI_STATUS_IGNORE);
    if (count == 0) return;
    std::vector<Candidate> chunk(order.size() / genes);
    for (std::size_t i = 0; i < chunk.size(); ++i)
      chunk[i].assign(order.begin() + static_cast<std::ptrdiff_t>(i * genes),
                      order.begin() + static_cast<std::ptrdiff_t>((i + 1) * genes));
    const std::vector<double> scores = local.Evaluate(chunk);
    MPI_Request sent;
    MPI_Isend(scores.data(), static_cast<int>(scores.size()), MPI_DOUBLE, 0, kScoresTag, comm,
              &sent);
    Await(sent);
  }
}

}  // namespace velk
