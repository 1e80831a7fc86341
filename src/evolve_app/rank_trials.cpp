#include "rank_trials.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "core/batch_physics.h"
#include "evolve/batch.h"

namespace velk {
namespace {

// How long a thread that has run out of work keeps checking for more before it sleeps:
// the next chunk is usually on its way, and a thread woken from sleep can take longer
// than that to run again.
constexpr std::chrono::milliseconds kSpin{2};

}  // namespace

RankTrials::RankTrials(const EvolveProblem& problem, unsigned workers) : problem_(problem) {
  for (unsigned i = 0; i < workers; ++i) workers_.emplace_back([this] { Work(); });
}

RankTrials::~RankTrials() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
    unclaimed_.fetch_add(1);  // ends the spinning threads' wait
  }
  wake_.notify_all();
  for (std::thread& t : workers_) t.join();
}

void RankTrials::Add(std::size_t first, std::size_t group, std::vector<Candidate> candidates) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    unclaimed_.fetch_add(candidates.size());
    chunks_.push_back({first, std::max<std::size_t>(group, 1), std::move(candidates), 0});
  }
  wake_.notify_all();
}

std::vector<RankTrials::Scored> RankTrials::TakeScored() {
  std::lock_guard<std::mutex> lock(mutex_);
  return std::exchange(done_, {});
}

void RankTrials::AwaitScored(std::chrono::microseconds pause) {
  std::unique_lock<std::mutex> lock(mutex_);
  scored_.wait_for(lock, pause, [this] { return !done_.empty(); });
}

bool RankTrials::Claim(std::vector<Candidate>* group, std::size_t* first) {
  if (stop_ || chunks_.empty()) return false;
  // The oldest chunk with candidates left: one group of it.
  Chunk& c = chunks_.front();
  const std::size_t left = c.candidates.size() - c.next;
  std::size_t size = problem_.singleStep ? 1 : std::min(c.group, left);
  if (left < size + kBatchBlock && !problem_.singleStep) size = left;
  const auto from = c.candidates.begin() + static_cast<std::ptrdiff_t>(c.next);
  group->assign(std::make_move_iterator(from),
                std::make_move_iterator(from + static_cast<std::ptrdiff_t>(size)));
  *first = c.first + c.next;
  c.next += size;
  unclaimed_.fetch_sub(size);
  if (c.next == c.candidates.size()) chunks_.pop_front();
  return true;
}

void RankTrials::Score(std::vector<Candidate> group, std::size_t first) {
  Scored out{first, std::vector<double>(group.size())};
  EvaluateRange(problem_, group, 0, group.size(), out.scores.data());
  {
    std::lock_guard<std::mutex> lock(mutex_);
    done_.push_back(std::move(out));
  }
  scored_.notify_one();
}

bool RankTrials::ScoreOne() {
  std::vector<Candidate> group;
  std::size_t first = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!Claim(&group, &first)) return false;
  }
  Score(std::move(group), first);
  return true;
}

void RankTrials::Work() {
  for (;;) {
    const auto until = std::chrono::steady_clock::now() + kSpin;
    while (unclaimed_.load() == 0 && std::chrono::steady_clock::now() < until)
      std::this_thread::yield();
    std::vector<Candidate> group;
    std::size_t first = 0;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return stop_ || unclaimed_.load() > 0; });
      if (!Claim(&group, &first)) return;  // only the end leaves nothing to claim here
    }
    Score(std::move(group), first);
  }
}

RoundThreads::RoundThreads(unsigned threads) {
  for (unsigned i = 0; i < threads; ++i) workers_.emplace_back([this] { Work(); });
}

RoundThreads::~RoundThreads() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_.store(true);
  }
  wake_.notify_all();
  for (std::thread& t : workers_) t.join();
}

void RoundThreads::Start(const std::function<void()>* job) {
  job_ = job;
  busy_.store(static_cast<unsigned>(workers_.size()));
  {
    // Under the mutex, so that a thread about to sleep either sees the new round or is
    // asleep when the notification comes.
    std::lock_guard<std::mutex> lock(mutex_);
    round_.fetch_add(1);
  }
  wake_.notify_all();
}

void RoundThreads::Work() {
  unsigned long long seen = 0;
  auto news = [&] { return stop_.load() || round_.load() != seen; };
  for (;;) {
    const auto until = std::chrono::steady_clock::now() + kSpin;
    while (!news() && std::chrono::steady_clock::now() < until) std::this_thread::yield();
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, news);
    }
    if (stop_.load()) return;
    seen = round_.load();
    (*job_)();
    busy_.fetch_sub(1);
  }
}

}  // namespace velk
