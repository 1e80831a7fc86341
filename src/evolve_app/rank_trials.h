// The trial threads of an MPI rank other than 0: they score the chunks that rank 0 sends,
// group by group in the order the chunks came, and hand back each group's scores as soon
// as they are in, so that rank 0 can send more before the rank runs out of work. A thread
// that finds the current chunk handed out goes on with the next one: the threads never
// wait for each other at the end of a chunk.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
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

  RankTrials(const EvolveProblem& problem, unsigned threads);
  ~RankTrials();  // lets the threads end and waits for them
  RankTrials(const RankTrials&) = delete;
  RankTrials& operator=(const RankTrials&) = delete;

  // A chunk of the batch from candidate `first` on, scored in groups of `group`
  // candidates (a rest shorter than a vector block joins the last group).
  void Add(std::size_t first, std::size_t group, std::vector<Candidate> candidates);
  // The groups scored since the last call, in no particular order.
  std::vector<Scored> TakeScored();

 private:
  struct Chunk {
    std::size_t first = 0, group = 0;
    std::vector<Candidate> candidates;
    std::size_t next = 0;  // first candidate not yet claimed
  };

  void Work();

  const EvolveProblem& problem_;
  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable wake_;  // a chunk came, or the end
  std::deque<Chunk> chunks_;      // the chunks not yet handed out in full, in their order
  std::vector<Scored> scored_;
  std::atomic<std::size_t> unclaimed_{0};  // candidates of chunks_ not yet claimed
  bool stop_ = false;
};

}  // namespace velk
