#include "ui/evolve_search.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <utility>

#include "evolve/batch.h"

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace velk {
namespace {

// Thrown from the evaluator when a stop was requested: it leaves pagmo's algorithm between
// two generations, with nothing half-scored.
struct SearchStopped {};

// Scores the batches on threads, keeps the first candidate that reached the best score (as
// the search itself does) and ends the search at the next batch after a stop request.
class StoppingEvaluator : public BatchEvaluator {
 public:
  StoppingEvaluator(const EvolveProblem& p, unsigned threads, const std::atomic<bool>& stop)
      : inner_(p, threads), stop_(stop) {}

  std::vector<double> Evaluate(const std::vector<Candidate>& batch) override {
    if (stop_.load()) throw SearchStopped{};
    std::vector<double> scores = inner_.Evaluate(batch);
    for (std::size_t i = 0; i < batch.size(); ++i) {
      if (!any_ || scores[i] > bestScore_) {
        any_ = true;
        bestScore_ = scores[i];
        best_ = batch[i];
      }
    }
    return scores;
  }
  const Candidate& best() const { return best_; }

 private:
  ThreadBatchEvaluator inner_;
  const std::atomic<bool>& stop_;
  bool any_ = false;
  Candidate best_;
  double bestScore_ = 0;
};

// Lowers the calling thread's priority, so that the threads it starts inherit it and the
// window's frame loop comes first when the machine is busy.
void LowerThisThreadsPriority() {
#ifdef __linux__
  // On Linux the nice value belongs to the thread named by its id, and new threads inherit it.
  const auto tid = static_cast<id_t>(::syscall(SYS_gettid));
  ::setpriority(PRIO_PROCESS, tid, 10);
#endif
}

}  // namespace

BackgroundSearch::~BackgroundSearch() { stopAndWait(); }

void BackgroundSearch::start(EvolveProblem problem, SearchSettings settings, unsigned threads) {
  stopAndWait();
  problem_ = std::move(problem);
  // A problem with a body space is searched as bodies: the budget counts its generations so.
  settings.bodies = problem_.body != nullptr;
  stop_.store(false);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    progress_ = EvolveProgress{};
    progress_.running = true;
    progress_.started = SearchClock::now();
    progress_.bodies = settings.bodies;
    progress_.generations = GenerationsOf(settings);
    progress_.budget = progress_.generations * GenerationSize(settings);
    progress_.population = settings.population;
  }
  thread_ = std::thread([this, settings, threads] { run(settings, threads); });
}

void BackgroundSearch::requestStop() { stop_.store(true); }

void BackgroundSearch::stopAndWait() {
  requestStop();
  if (thread_.joinable()) thread_.join();
}

EvolveProgress BackgroundSearch::progress() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return progress_;
}

void BackgroundSearch::run(SearchSettings settings, unsigned threads) {
  LowerThisThreadsPriority();
  bool stopped = false;
  try {
    StoppingEvaluator evaluator(problem_, threads, stop_);
    Search(problem_, evaluator, settings, [&](const GenerationReport& g) {
      std::lock_guard<std::mutex> lock(mutex_);
      progress_.evaluations =
          progress_.bodies ? (g.generation + 1) * GenerationSize(settings) : g.evaluations;
      progress_.valid = g.valid;
      progress_.best.push_back(g.best);
      progress_.mean.push_back(g.mean);
      progress_.bestCandidate = evaluator.best();
      progress_.bestScore = g.best;
      progress_.reported = SearchClock::now();
    });
  } catch (const SearchStopped&) {
    stopped = true;
  } catch (const std::exception&) {
    // A failure inside the search library ends the search with what it had found.
    stopped = true;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  progress_.running = false;
  progress_.stopped = stopped;
}

std::optional<double> SecondsLeft(const EvolveProgress& p, SearchClock::time_point now) {
  if (!p.running || p.evaluations == 0) return std::nullopt;
  using Seconds = std::chrono::duration<double>;
  const double taken = Seconds(p.reported - p.started).count();
  const double trials =
      static_cast<double>(p.budget > p.evaluations ? p.budget - p.evaluations : 0);
  const double left = taken / static_cast<double>(p.evaluations) * trials;
  return std::max(0.0, left - Seconds(now - p.reported).count());
}

std::string TimeLeftText(double seconds) {
  if (seconds < 90)
    return "about " + std::to_string(std::max(1, static_cast<int>(std::ceil(seconds)))) + " s left";
  // Beyond a thousand days the estimate means nothing more; the bound keeps llround defined.
  const long long minutes = std::llround(std::min(seconds, 1e8) / 60);
  if (minutes < 90) return "about " + std::to_string(minutes) + " min left";
  return "about " + std::to_string(minutes / 60) + " h " + std::to_string(minutes % 60) +
         " min left";
}

std::string ProgressText(const EvolveProgress& p) {
  // A score with one decimal, whatever the locale.
  const auto oneDecimal = [](double v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 1);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("?");
  };
  std::string text = p.running ? "Searching: " : p.stopped ? "Stopped: " : "Done: ";
  if (p.bodies)
    text += std::to_string(p.best.size()) + " of " + std::to_string(p.generations) + " generations";
  else
    text += std::to_string(p.evaluations) + " of " + std::to_string(p.budget) + " trials";
  if (p.best.empty() || p.mean.empty()) return text;
  text += ", best " + oneDecimal(p.bestScore) + ", mean " + oneDecimal(p.mean.back());
  if (p.bodies)
    text += " over " + std::to_string(p.valid) + " of " + std::to_string(p.population) + " bodies";
  return text;
}

unsigned WindowSearchThreads() {
  const unsigned cores = HardwareThreads();
  return cores > 1 ? cores - 1 : 1;
}

}  // namespace velk
