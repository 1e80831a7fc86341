#include <algorithm>
#include <chrono>

#include "core/batch_physics.h"
#include "evolve/batch.h"

namespace velk {

std::size_t NextGroupSize(std::size_t left, std::size_t parts) {
  const std::size_t block = kBatchBlock;
  parts = std::max<std::size_t>(parts, 1);
  const std::size_t share = (left + parts - 1) / parts;
  std::size_t size =
      std::clamp((share + block - 1) / block * block, block, static_cast<std::size_t>(kBatchLanes));
  // A rest smaller than a block would run trial by trial: it joins this group instead.
  if (left < size + block) size = left;
  return size;
}

void EvaluateRange(const EvolveProblem& p, const std::vector<Candidate>& batch, std::size_t first,
                   std::size_t last, double* scores) {
  // Groups of the batch step's lanes; each score is what the candidate's own trial gives.
  for (std::size_t i = first, end = first; i < last; i = end) {
    end = i + NextGroupSize(last - i, 1);
    const std::vector<TrialResult> r = p.RunRange(batch, i, end);
    for (std::size_t k = i; k < end; ++k) scores[k] = r[k - i].score;
  }
}

namespace {

// How long a thread that has run out of work keeps checking for more before it sleeps:
// a search hands out its next batch within a fraction of this, and a thread woken from
// sleep can take longer than that to run again.
constexpr auto kSpin = std::chrono::milliseconds(2);

// Waits until done() holds: spinning (yielding the processor) for kSpin, then asleep on
// the condition, which whoever makes done() true notifies while holding the mutex.
template <typename Done>
void Await(std::mutex& mutex, std::condition_variable& wake, Done done) {
  const auto until = std::chrono::steady_clock::now() + kSpin;
  for (unsigned i = 0; !done(); ++i) {
    if (i % 64 == 63 && std::chrono::steady_clock::now() > until) {
      std::unique_lock<std::mutex> lock(mutex);
      wake.wait(lock, done);
      return;
    }
    std::this_thread::yield();
  }
}

}  // namespace

ThreadBatchEvaluator::ThreadBatchEvaluator(const EvolveProblem& problem, unsigned threads)
    : problem_(problem) {
  for (unsigned i = 1; i < threads; ++i) workers_.emplace_back([this] { Work(); });
}

ThreadBatchEvaluator::~ThreadBatchEvaluator() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_.store(true);
  }
  start_.notify_all();
  for (std::thread& t : workers_) t.join();
}

std::vector<double> ThreadBatchEvaluator::Evaluate(const std::vector<Candidate>& batch) {
  std::vector<double> scores(batch.size());
  batch_ = &batch;
  scores_ = scores.data();
  next_.store(0);
  busy_.store(static_cast<unsigned>(workers_.size()));
  {
    // Under the mutex, so that a worker about to sleep either sees the new round or is
    // asleep when the notification comes.
    std::lock_guard<std::mutex> lock(mutex_);
    round_.fetch_add(1);
  }
  start_.notify_all();
  HelpBatch();
  // Every worker has left the batch before its candidates and scores go out of scope.
  Await(mutex_, done_, [this] { return busy_.load() == 0; });
  batch_ = nullptr;
  scores_ = nullptr;
  if (Cancelled()) throw BatchCancelled();
  scored_ += scores.size();
  return scores;
}

void ThreadBatchEvaluator::HelpBatch() {
  const std::size_t size = batch_->size();
  std::size_t first = next_.load();
  for (;;) {
    // The next group of candidates, claimed by moving next_ past it.
    std::size_t last;
    do {
      if (first >= size || Cancelled()) return;
      // Two groups per thread at least while the batch lasts: threads run at different
      // speeds on a loaded machine, and a block of lanes gains almost as much as a group.
      // Single steps go one candidate at a time.
      last = first +
             (problem_.singleStep ? 1 : NextGroupSize(size - first, 2 * std::size_t{threads()}));
    } while (!next_.compare_exchange_weak(first, last));
    // Each score lands in its candidate's own slot: the order of the work does not matter.
    EvaluateRange(problem_, *batch_, first, last, scores_);
    first = next_.load();
  }
}

void ThreadBatchEvaluator::Work() {
  unsigned long long seen = 0;
  for (;;) {
    Await(mutex_, start_, [&] { return stop_.load() || round_.load() != seen; });
    if (stop_.load()) return;
    seen = round_.load();
    HelpBatch();
    if (busy_.fetch_sub(1) == 1) {
      std::lock_guard<std::mutex> lock(mutex_);  // see Evaluate: no notification lost
      done_.notify_one();
    }
  }
}

unsigned HardwareThreads() {
  const unsigned n = std::thread::hardware_concurrency();
  return n == 0 ? 1 : n;
}

}  // namespace velk
