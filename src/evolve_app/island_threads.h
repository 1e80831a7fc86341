// The islands of a search in lock step: each island's step (one or more generations of its
// pagmo2 algorithm) runs on a thread of its own, and the candidates that the steps hand in
// are scored together as one batch, island after island, whatever order the threads come
// in. Between two runs every island rests, so that the caller may read and change them.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "evolve/genome.h"

namespace velk {

class IslandThreads {
 public:
  // Scores a batch, returning one score per candidate in its order.
  using Scorer = std::function<std::vector<double>(const std::vector<Candidate>&)>;

  IslandThreads(std::size_t islands, Scorer scorer);
  ~IslandThreads();
  IslandThreads(const IslandThreads&) = delete;
  IslandThreads& operator=(const IslandThreads&) = delete;

  // Runs step(i) on island i's thread for every island and returns when each has
  // returned. Meanwhile, whenever every island is either waiting in Score or done, the
  // waiting islands' candidates are scored as one batch on the calling thread: when every
  // step hands in one batch per generation, each batch holds one generation of every
  // island. An exception of the scorer ends every waiting step and is rethrown here;
  // otherwise the exception of the lowest island whose step threw, if any.
  void Run(const std::function<void(std::size_t)>& step);

  // Called by island `island`'s step: the scores of its candidates, once the batch they
  // joined has been scored.
  std::vector<double> Score(std::size_t island, std::vector<Candidate> candidates);

 private:
  using Clock = std::chrono::steady_clock;
  enum class State { Resting, Running, Waiting, Done };
  struct Island {
    State state = State::Resting;
    std::vector<Candidate> candidates;  // handed in, while Waiting
    std::vector<double> scores;         // their scores, once Running again
    std::exception_ptr error;           // what its step threw
    std::thread thread;
  };

  void Life(std::size_t island);
  void ScoreWaiting();  // one batch of the Waiting islands' candidates
  void Abort(std::exception_ptr error);
  // Waits under lock until done() holds: asleep on wake until pollFrom, then polling for
  // news until pollUntil, then asleep. A thread woken from sleep takes long to run again
  // on a busy machine, and waking it costs the waker as much: a thread that is awake when
  // its news comes goes on at once, and costs its waker nothing.
  template <class Done>
  void Await(std::unique_lock<std::mutex>& lock, std::condition_variable& wake,
             Clock::time_point pollFrom, Clock::time_point pollUntil, Done done);
  void Tell();  // news for the waiting threads; under mutex_

  Scorer scorer_;
  std::vector<Island> islands_;
  std::mutex mutex_;
  std::condition_variable islandsWake_;      // a new step, scores handed back, or the end
  std::condition_variable callerWake_;       // the last island Running waits or is done
  std::atomic<unsigned long long> news_{0};  // counts Tell, for the polling threads
  const std::function<void(std::size_t)>* step_ = nullptr;
  unsigned long long steps_ = 0;  // steps started
  std::size_t running_ = 0;       // islands Running: the caller waits for none
  // How long the last batch took to score: a waiting island sleeps through most of the
  // next one and is awake for its end.
  Clock::duration lastBatch_{};
  std::exception_ptr aborted_;  // the scorer's exception, which ends the waiting steps
  bool stop_ = false;
};

}  // namespace velk
