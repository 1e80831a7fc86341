#include <algorithm>

#include "core/batch_physics.h"
#include "evolve/batch.h"

namespace velk {

void EvaluateRange(const EvolveProblem& p, const std::vector<Candidate>& batch, std::size_t first,
                   std::size_t last, double* scores) {
  // Groups of the batch step's lanes; each score is what the candidate's own trial gives.
  for (std::size_t i = first; i < last; i += kBatchLanes) {
    const std::size_t end = std::min(last, i + kBatchLanes);
    const std::vector<TrialResult> r = p.RunRange(batch, i, end);
    for (std::size_t k = i; k < end; ++k) scores[k] = r[k - i].score;
  }
}

ThreadBatchEvaluator::ThreadBatchEvaluator(const EvolveProblem& problem, unsigned threads)
    : problem_(problem) {
  for (unsigned i = 1; i < threads; ++i) workers_.emplace_back([this] { Work(); });
}

ThreadBatchEvaluator::~ThreadBatchEvaluator() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  start_.notify_all();
  for (std::thread& t : workers_) t.join();
}

std::vector<double> ThreadBatchEvaluator::Evaluate(const std::vector<Candidate>& batch) {
  std::vector<double> scores(batch.size());
  {
    std::lock_guard<std::mutex> lock(mutex_);
    batch_ = &batch;
    scores_ = scores.data();
    next_ = 0;
    busy_ = static_cast<unsigned>(workers_.size());
    ++round_;
  }
  start_.notify_all();
  HelpBatch();
  // Every worker has left the batch before its candidates and scores go out of scope.
  std::unique_lock<std::mutex> lock(mutex_);
  done_.wait(lock, [this] { return busy_ == 0; });
  batch_ = nullptr;
  scores_ = nullptr;
  return scores;
}

void ThreadBatchEvaluator::HelpBatch() {
  for (;;) {
    // The next group of candidates, as many as the batch step's lanes.
    std::size_t first, last;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (next_ >= batch_->size()) return;
      // Groups as long as the batch step's lanes, or down to one vector block when there
      // are too few candidates to give every thread a whole group: a block's lanes gain
      // more than a thread does.
      const std::size_t share = (batch_->size() + threads() - 1) / threads();
      first = next_;
      last = std::min(batch_->size(),
                      first + std::clamp<std::size_t>(share, kBatchBlock, kBatchLanes));
      next_ = last;
    }
    // Each score lands in its candidate's own slot: the order of the work does not matter.
    EvaluateRange(problem_, *batch_, first, last, scores_);
  }
}

void ThreadBatchEvaluator::Work() {
  unsigned long long seen = 0;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      start_.wait(lock, [&] { return stop_ || round_ != seen; });
      if (stop_) return;
      seen = round_;
    }
    HelpBatch();
    {
      std::lock_guard<std::mutex> lock(mutex_);
      --busy_;
    }
    done_.notify_one();
  }
}

unsigned HardwareThreads() {
  const unsigned n = std::thread::hardware_concurrency();
  return n == 0 ? 1 : n;
}

}  // namespace velk
