// The search of the Evolve dialog, of the muscles or of the body with its muscles, run in
// the background: velk-evolve's search on a thread of its own with its batches on worker
// threads, a stop request honoured between generations, and a snapshot of the progress
// (per generation best and mean, the best candidate so far, when it started and when the
// last generation ended) that the dialog's timer reads, with the time left that its pace
// gives. Plain C++: nothing here touches a widget or the window's scene.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "evolve/genome.h"
#include "evolve/problem.h"
#include "evolve_app/search.h"

namespace velk {

using SearchClock = std::chrono::steady_clock;

// What the search has found so far.
struct EvolveProgress {
  bool running = false;  // the search thread has not finished
  bool stopped = false;  // it ended by a stop request before its budget
  bool bodies = false;   // a search of bodies
  // Trials of the generations scored, as the budget counts them: in a search of bodies a
  // body that the rules reject counts the trials its tuning would have run, so that the
  // count goes from 0 to the budget.
  unsigned long long evaluations = 0;
  unsigned long long budget = 0;       // evaluations of the whole search
  unsigned long long generations = 0;  // of the whole search
  unsigned long long valid = 0;        // the last generation's bodies that the rules let be tried
  unsigned population = 0;             // bodies or candidates of a generation
  std::vector<double> best;            // per generation: the best score so far
  // Per generation: the mean score of the generation (of its valid bodies).
  std::vector<double> mean;
  Candidate bestCandidate;  // empty until the first generation is scored
  double bestScore = 0;
  SearchClock::time_point started{};   // when the search was started
  SearchClock::time_point reported{};  // when the last generation was scored
};

// Seconds the search still needs at `now`, at the pace of its generations so far (the
// time from the start to the last generation over the trials scored by then), less the
// time since the last generation, never below 0. Nothing before the first generation or
// once the search has ended.
std::optional<double> SecondsLeft(const EvolveProgress& p, SearchClock::time_point now);
// "about 40 s left" under 90 s (whole seconds, rounded up, at least 1), "about 12 min
// left" under 90 minutes, "about 3 h 5 min left" beyond.
std::string TimeLeftText(double seconds);
// The search's state ("Searching", "Stopped" or "Done"), its trials so far of its budget
// and, from the first generation on, the best score so far and the last generation's mean
// with one decimal: "Searching: 192 of 640 trials, best 812.3, mean 402.1". A search of
// bodies counts generations and says how many bodies the mean is of: "Done: 2 of 2
// generations, best 975.5, mean 194.6 over 59 of 64 bodies".
std::string ProgressText(const EvolveProgress& p);

class BackgroundSearch {
 public:
  BackgroundSearch() = default;
  ~BackgroundSearch();  // stops the search and waits for its thread
  BackgroundSearch(const BackgroundSearch&) = delete;
  BackgroundSearch& operator=(const BackgroundSearch&) = delete;

  // Starts searching the problem on `threads` threads (the search's own thread scores its
  // share of each batch, so threads in all). A search still running is stopped first. A
  // problem with a body space is a search of bodies, whatever settings.bodies says.
  void start(EvolveProblem problem, SearchSettings settings, unsigned threads);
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
