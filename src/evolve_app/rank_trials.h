// The trial threads of MPI ranks. Those of a rank other than 0 score the chunks that rank
// 0 sends, group by group in the order the chunks came, and hand back each group's scores
// as soon as they are in, so that rank 0 can send more before the rank runs out of work;
// a thread that finds the current chunk handed out goes on with the next one, so that
// the threads never wait for each other at the end of a chunk. Rank 0's own run a job per
// batch while its main thread serves the other ranks.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "evolve/genome.h"
#include "evolve/problem.h"

namespace velk {

class RankTrials {
 public:
  // The scores of candidates [first, first + scores.size()) of rank 0's batch.
  struct Scored {
    std::size_t first = 0;
    std::vector<double> scores;
  };

  // `workers` threads of their own; the caller may score groups too (ScoreOne).
  RankTrials(const EvolveProblem& problem, unsigned workers);
  ~RankTrials();  // lets the threads end and waits for them
  RankTrials(const RankTrials&) = delete;
  RankTrials& operator=(const RankTrials&) = delete;

  // A chunk of the batch from candidate `first` on, scored in groups of `group`
  // candidates (a rest shorter than a vector block joins the last group).
  void Add(std::size_t first, std::size_t group, std::vector<Candidate> candidates);
  // Scores one group on the calling thread, if one is left unclaimed; whether it did.
  bool ScoreOne();
  // The groups scored since the last call, in no particular order.
  std::vector<Scored> TakeScored();
  // Waits until a group is scored that TakeScored has not yet taken, at most for `pause`.
  void AwaitScored(std::chrono::microseconds pause);
  // Candidates of the chunks that no thread has claimed yet.
  std::size_t Unclaimed() const { return unclaimed_.load(); }

 private:
  struct Chunk {
    std::size_t first = 0, group = 0;
    std::vector<Candidate> candidates;
    std::size_t next = 0;  // first candidate not yet claimed
  };

  void Work();
  // Claims the next group under the lock; false when none is left.
  bool Claim(std::vector<Candidate>* group, std::size_t* first);
  void Score(std::vector<Candidate> group, std::size_t first);

  const EvolveProblem& problem_;
  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable wake_;           // a chunk came, or the end
  std::condition_variable scored_;         // a group was scored
  std::deque<Chunk> chunks_;               // the chunks not yet handed out in full, in their order
  std::vector<Scored> done_;               // scored, not yet taken
  std::atomic<std::size_t> unclaimed_{0};  // candidates of chunks_ not yet claimed
  bool stop_ = false;
};

// Threads that run the same job once per round, each on its own: started without waiting,
// done when every thread has returned from it. Between rounds they wait, spinning a
// little before they sleep.
class RoundThreads {
 public:
  explicit RoundThreads(unsigned threads);
  ~RoundThreads();
  RoundThreads(const RoundThreads&) = delete;
  RoundThreads& operator=(const RoundThreads&) = delete;

  // Runs job on every thread; it must stay alive until Done.
  void Start(const std::function<void()>* job);
  bool Done() const { return busy_.load() == 0; }

 private:
  void Work();

  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable wake_;                // a round started, or the end
  const std::function<void()>* job_ = nullptr;  // published by round_
  std::atomic<unsigned long long> round_{0};
  std::atomic<unsigned> busy_{0};  // threads still in the round's job
  std::atomic<bool> stop_{false};
};

}  // namespace velk
