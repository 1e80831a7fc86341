// The muscle search of the Evolve dialog, run in the background: velk-evolve's search on a
// thread of its own with its batches on worker threads, a stop request honoured between
// generations, and a snapshot of the progress (per generation best and mean, the best
// candidate so far) that the dialog's timer reads. Plain C++: nothing here touches a widget
// or the window's scene.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "evolve/genome.h"
#include "evolve/problem.h"
#include "evolve_app/search.h"

namespace velk {

// What the search has found so far.
struct EvolveProgress {
  bool running = false;  // the search thread has not finished
  bool stopped = false;  // it ended by a stop request before its budget
  unsigned long long evaluations = 0;
  unsigned long long budget = 0;  // evaluations of the whole search
  std::vector<double> best;       // per generation: the best score so far
  std::vector<double> mean;       // per generation: the mean score of the generation
  Candidate bestCandidate;        // empty until the first generation is scored
  double bestScore = 0;
};

class BackgroundSearch {
 public:
  BackgroundSearch() = default;
  ~BackgroundSearch();  // stops the search and waits for its thread
  BackgroundSearch(const BackgroundSearch&) = delete;
  BackgroundSearch& operator=(const BackgroundSearch&) = delete;

  // Starts searching the problem on `threads` threads (the search's own thread scores its
  // share of each batch, so threads in all). A search still running is stopped first.
  void start(EvolveProblem problem, const SearchSettings& settings, unsigned threads);
  // Asks the search to end after the batch it is scoring; returns at once.
  void requestStop();
  // Stops the search and waits for its thread.
  void stopAndWait();

  EvolveProgress progress() const;
  const EvolveProblem& problem() const { return problem_; }

 private:
  void run(SearchSettings settings, unsigned threads);

  EvolveProblem problem_;  // read by the search thread only while it runs
  std::thread thread_;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  EvolveProgress progress_;  // under mutex_
};

// Threads for a search that the window runs: every core but one, which is left to the
// window's frame loop; at least 1.
unsigned WindowSearchThreads();

}  // namespace velk
