// Batch evaluation: the scores of a batch of candidates, returned in candidate order, so
// that how the work is spread (one thread, many threads, many processes) never changes a
// result. The thread evaluator keeps its worker threads for its whole life.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "evolve/genome.h"
#include "evolve/problem.h"

namespace velk {

// Thrown by Evaluate when a batch is given up: the cancel flag was raised (a stop signal)
// or part of the work cannot be had (what() says why). No score of the batch is returned.
struct BatchCancelled : std::runtime_error {
  explicit BatchCancelled(const std::string& why = "") : std::runtime_error(why) {}
};

class BatchEvaluator {
 public:
  virtual ~BatchEvaluator() = default;
  // The trial score of every candidate, in the order of the batch.
  virtual std::vector<double> Evaluate(const std::vector<Candidate>& batch) = 0;
  // Candidates scored so far by each process, rank 0 first: one process here.
  virtual std::vector<std::size_t> ScoredByRank() const { return {scored_}; }
  // Once *flag is true, a batch under way is given up between two groups of trials and
  // Evaluate throws BatchCancelled; nullptr (the default) never gives up.
  void CancelWhen(const std::atomic<bool>* flag) { cancel_ = flag; }

 protected:
  bool Cancelled() const { return cancel_ != nullptr && cancel_->load(std::memory_order_relaxed); }
  std::size_t scored_ = 0;

 private:
  const std::atomic<bool>* cancel_ = nullptr;
};

// The scores of batch[first, last) into scores[first, last), one after the other.
void EvaluateRange(const EvolveProblem& p, const std::vector<Candidate>& batch, std::size_t first,
                   std::size_t last, double* scores);

// The candidates of the next group when `left` remain to be cut into about `parts` groups:
// the batch step's lanes while each part can still have that many, then fewer, down to one
// vector block; a rest smaller than a block joins the group. At least 1 and at most left,
// for left > 0. With parts 1, groups of the batch step's lanes.
std::size_t NextGroupSize(std::size_t left, std::size_t parts);

// Evaluates on `threads` threads: the calling thread and threads - 1 workers, each taking
// the next unevaluated candidate until the batch is done.
class ThreadBatchEvaluator : public BatchEvaluator {
 public:
  ThreadBatchEvaluator(const EvolveProblem& problem, unsigned threads);
  ~ThreadBatchEvaluator() override;
  ThreadBatchEvaluator(const ThreadBatchEvaluator&) = delete;
  ThreadBatchEvaluator& operator=(const ThreadBatchEvaluator&) = delete;

  std::vector<double> Evaluate(const std::vector<Candidate>& batch) override;
  unsigned threads() const { return static_cast<unsigned>(workers_.size()) + 1; }

 private:
  void Work();       // a worker's life: wait for a batch, help with it, repeat
  void HelpBatch();  // evaluate candidates of the current batch until none is left

  const EvolveProblem& problem_;
  std::vector<std::thread> workers_;
  // Sleeping workers wait on start_ and the caller on done_, both under mutex_; the
  // counters are atomic, so that threads that spin see them without it.
  std::mutex mutex_;
  std::condition_variable start_;                  // a new batch, or the end
  std::condition_variable done_;                   // the last worker finished its part of the batch
  const std::vector<Candidate>* batch_ = nullptr;  // published by round_
  double* scores_ = nullptr;
  std::atomic<std::size_t> next_{0};          // next candidate to take
  std::atomic<unsigned long long> round_{0};  // batches started
  std::atomic<unsigned> busy_{0};             // workers still inside the current batch
  std::atomic<bool> stop_{false};
};

// The number of threads "all cores" means here: the hardware's, at least 1.
unsigned HardwareThreads();

}  // namespace velk
