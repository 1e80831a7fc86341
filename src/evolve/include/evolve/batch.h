// Batch evaluation: the scores of a batch of candidates, returned in candidate order, so
// that how the work is spread (one thread, many threads, many processes) never changes a
// result. The thread evaluator keeps its worker threads for its whole life.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

#include "evolve/genome.h"
#include "evolve/problem.h"

namespace velk {

class BatchEvaluator {
 public:
  virtual ~BatchEvaluator() = default;
  // The trial score of every candidate, in the order of the batch.
  virtual std::vector<double> Evaluate(const std::vector<Candidate>& batch) = 0;
};

// The scores of batch[first, last) into scores[first, last), one after the other.
void EvaluateRange(const EvolveProblem& p, const std::vector<Candidate>& batch, std::size_t first,
                   std::size_t last, double* scores);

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
  std::mutex mutex_;
  std::condition_variable start_;  // a new batch, or the end
  std::condition_variable done_;   // a worker finished its part of the batch
  const std::vector<Candidate>* batch_ = nullptr;
  double* scores_ = nullptr;
  std::size_t next_ = 0;          // next candidate to take, under mutex_
  unsigned long long round_ = 0;  // batches started, under mutex_
  unsigned busy_ = 0;             // workers still inside the current batch
  bool stop_ = false;
};

// The number of threads "all cores" means here: the hardware's, at least 1.
unsigned HardwareThreads();

}  // namespace velk
