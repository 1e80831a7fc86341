#include "island_threads.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <utility>

namespace velk {
namespace {

// Thrown from Score into a step when the batch could not be scored: it leaves the island's
// algorithm; Run rethrows the scorer's own exception instead.
struct ScoringAborted {};

// How long a thread polls for news beyond its pollFrom: the islands' steps between two
// batches and the caller's migration take a fraction of this.
constexpr std::chrono::milliseconds kPoll{1};
// How early a waiting island wakes before its batch should be done: a quarter of the last
// batch's time, at most this.
constexpr std::chrono::milliseconds kMaxEarly{2};

}  // namespace

IslandThreads::IslandThreads(std::size_t islands, Scorer scorer)
    : scorer_(std::move(scorer)), islands_(islands) {
  for (std::size_t i = 0; i < islands; ++i)
    islands_[i].thread = std::thread([this, i] { Life(i); });
}

IslandThreads::~IslandThreads() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
    Tell();
  }
  islandsWake_.notify_all();
  for (Island& island : islands_) island.thread.join();
}

void IslandThreads::Tell() { news_.fetch_add(1, std::memory_order_release); }

template <class Done>
void IslandThreads::Await(std::unique_lock<std::mutex>& lock, std::condition_variable& wake,
                          Clock::time_point pollFrom, Clock::time_point pollUntil, Done done) {
  if (wake.wait_until(lock, pollFrom, done)) return;
  while (!done()) {
    if (Clock::now() >= pollUntil) {
      wake.wait(lock, done);
      return;
    }
    // News is told under the mutex: what was told before this read shows in done().
    const unsigned long long seen = news_.load(std::memory_order_acquire);
    lock.unlock();
    while (news_.load(std::memory_order_acquire) == seen && Clock::now() < pollUntil)
      std::this_thread::yield();
    lock.lock();
  }
}

void IslandThreads::Run(const std::function<void(std::size_t)>& step) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    step_ = &step;
    aborted_ = nullptr;
    for (Island& island : islands_) {
      island.state = State::Running;
      island.error = nullptr;
    }
    running_ = islands_.size();
    ++steps_;
    Tell();
  }
  islandsWake_.notify_all();
  for (;;) {
    std::unique_lock<std::mutex> lock(mutex_);
    const Clock::time_point now = Clock::now();
    Await(lock, callerWake_, now, now + kPoll, [this] { return running_ == 0; });
    if (std::all_of(islands_.begin(), islands_.end(),
                    [](const Island& island) { return island.state == State::Done; }))
      break;
    lock.unlock();
    ScoreWaiting();
  }
  std::lock_guard<std::mutex> lock(mutex_);
  for (Island& island : islands_) island.state = State::Resting;
  step_ = nullptr;
  if (aborted_) std::rethrow_exception(aborted_);
  for (const Island& island : islands_)
    if (island.error) std::rethrow_exception(island.error);
}

std::vector<double> IslandThreads::Score(std::size_t index, std::vector<Candidate> candidates) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (aborted_) throw ScoringAborted{};
  Island& island = islands_[index];
  island.candidates = std::move(candidates);
  island.state = State::Waiting;
  if (--running_ == 0) callerWake_.notify_one();
  // Asleep for most of the batch, awake for its end.
  const Clock::duration early = std::min<Clock::duration>(lastBatch_ / 4, kMaxEarly);
  const Clock::time_point pollFrom = Clock::now() + lastBatch_ - early;
  Await(lock, islandsWake_, pollFrom, pollFrom + 2 * early + kPoll,
        [&] { return island.state != State::Waiting; });
  if (aborted_) throw ScoringAborted{};
  return std::move(island.scores);
}

void IslandThreads::Life(std::size_t index) {
  unsigned long long seen = 0;
  for (;;) {
    const std::function<void(std::size_t)>* step = nullptr;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // The caller's next run follows soon after a migration.
      const Clock::time_point now = Clock::now();
      Await(lock, islandsWake_, now, now + kPoll, [&] { return stop_ || steps_ != seen; });
      if (stop_) return;
      seen = steps_;
      step = step_;
    }
    std::exception_ptr error;
    try {
      (*step)(index);
    } catch (...) {
      error = std::current_exception();
    }
    std::lock_guard<std::mutex> lock(mutex_);
    islands_[index].error = error;
    islands_[index].state = State::Done;
    if (--running_ == 0) callerWake_.notify_one();
  }
}

void IslandThreads::ScoreWaiting() {
  // The waiting islands' candidates in island order: the batch is the same whichever
  // thread handed in first.
  std::vector<Candidate> batch;
  std::vector<std::size_t> sizes(islands_.size(), 0);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (std::size_t i = 0; i < islands_.size(); ++i) {
      if (islands_[i].state != State::Waiting) continue;
      std::vector<Candidate>& handed = islands_[i].candidates;
      sizes[i] = handed.size();
      batch.insert(batch.end(), std::make_move_iterator(handed.begin()),
                   std::make_move_iterator(handed.end()));
      handed.clear();
    }
  }
  const Clock::time_point start = Clock::now();
  std::vector<double> scores;
  try {
    scores = scorer_(batch);
    if (scores.size() != batch.size()) throw std::logic_error("a batch scored in part");
  } catch (...) {
    Abort(std::current_exception());
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    lastBatch_ = Clock::now() - start;
    auto from = scores.begin();
    for (std::size_t i = 0; i < islands_.size(); ++i) {
      if (islands_[i].state != State::Waiting) continue;
      const auto to = from + static_cast<std::ptrdiff_t>(sizes[i]);
      islands_[i].scores.assign(from, to);
      from = to;
      islands_[i].state = State::Running;
      ++running_;
    }
    Tell();
  }
  islandsWake_.notify_all();
}

void IslandThreads::Abort(std::exception_ptr error) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    aborted_ = std::move(error);
    for (Island& island : islands_)
      if (island.state == State::Waiting) {
        island.state = State::Running;
        ++running_;
      }
    Tell();
  }
  islandsWake_.notify_all();
}

}  // namespace velk
