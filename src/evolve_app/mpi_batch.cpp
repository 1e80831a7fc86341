#include "mpi_batch.h"

#include <sys/prctl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <numeric>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/batch_physics.h"
#include "rank_trials.h"

namespace velk {
namespace {

// Rank 0 to a rank: a chunk as its first candidate's index in the batch, its group size
// and its candidates' genes (ints); or nothing, to stop.
constexpr int kOrderTag = 1;
// A rank to rank 0: a group's first candidate's index and its scores in order (doubles).
constexpr int kScoresTag = 2;
// A rank to rank 0, after the order to stop: nothing more comes from it.
constexpr int kDoneTag = 3;

// A waiting rank's pause between polls: short enough that the end of a batch waits little
// for its last scores.
constexpr std::chrono::microseconds kPause{50};
// Rank 0's pause while every other rank holds more than one group per thread: none of
// them can run out of work before a group's trials are over (milliseconds), so rank 0
// wakes less often.
constexpr std::chrono::microseconds kLongPause{400};

// The most groups per thread that rank 0 hands another rank ahead: enough that its threads
// go on through rank 0's pauses and its wake-up on a busy host.
constexpr std::size_t kDepth = 4;

// Calls done() until it returns true without spinning: after a hundred quick polls the
// caller sleeps pause() between polls, leaving its core to the trials of this and other
// processes on the host (a blocking MPI call would poll at full speed the whole time).
template <class Done, class Pause>
void PollUntil(Done done, Pause pause) {
  for (int polls = 0; !done(); ++polls)
    if (polls >= 100) std::this_thread::sleep_for(pause());
}

// Lets this thread's pauses end when asked rather than up to 50 µs later (Linux's default
// timer slack), which would double the short pause at the end of a batch.
void TightenPauses() { prctl(PR_SET_TIMERSLACK, 1000UL, 0UL, 0UL, 0UL); }

template <class Done>
void PollUntil(Done done) {
  PollUntil(done, [] { return kPause; });
}

void Await(MPI_Request& request) {
  PollUntil([&] {
    int flag = 0;
    MPI_Test(&request, &flag, MPI_STATUS_IGNORE);
    return flag != 0;
  });
}

// The candidates of a batch not yet handed out, shared by rank 0's trial threads and its
// main thread, which hands chunks to the other ranks.
class Pending {
 public:
  Pending(std::size_t n, std::size_t parts) : n_(n), parts_(parts) {}
  struct Taken {
    std::size_t first = 0, last = 0, group = 0;
  };
  // The next `groups` groups of candidates as [first, last), each as long as the threaded
  // evaluator makes them for parts threads (NextGroupSize), so that they shrink as the
  // batch runs out; a rest smaller than a block joins them. Empty when none is left.
  Taken Take(std::size_t groups) {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::size_t left = n_ - next_;
    if (left == 0) return {next_, next_, 0};
    const std::size_t group = NextGroupSize(left, parts_);
    std::size_t size = groups * group;
    if (left < size + kBatchBlock) size = left;
    next_ += size;
    return {next_ - size, next_, group};
  }
  std::size_t Left() {
    std::lock_guard<std::mutex> lock(mutex_);
    return n_ - next_;
  }
  std::size_t parts() const { return parts_; }

 private:
  std::mutex mutex_;
  const std::size_t n_, parts_;
  std::size_t next_ = 0;
};

// A message on its way, kept in place until sent.
template <class T>
struct Sending {
  std::vector<T> message;
  MPI_Request request = MPI_REQUEST_NULL;
};

// Drops the messages at the front that have been sent.
template <class T>
void DropSent(std::deque<Sending<T>>& sending) {
  while (!sending.empty()) {
    int sent = 0;
    MPI_Test(&sending.front().request, &sent, MPI_STATUS_IGNORE);
    if (!sent) return;
    sending.pop_front();
  }
}

// An order: the first candidate's index, the group size and the candidates' genes.
std::vector<int> Order(const std::vector<Candidate>& batch, std::size_t first, std::size_t last,
                       std::size_t group) {
  std::vector<int> order = {static_cast<int>(first), static_cast<int>(group)};
  for (std::size_t i = first; i < last; ++i)
    order.insert(order.end(), batch[i].begin(), batch[i].end());
  return order;
}

// What each rank holds of a batch and has scored of it, and when each was last heard
// from: when it last sent scores or, holding none, was given some.
struct RankLedger {
  using Clock = std::chrono::steady_clock;
  explicit RankLedger(std::size_t ranks)
      : held(ranks, 0), scored(ranks, 0), heard(ranks, Clock::now()) {}
  void Gave(std::size_t r, std::size_t candidates) {
    if (held[r] == 0) heard[r] = Clock::now();
    held[r] += candidates;
  }
  void Got(std::size_t r, std::size_t candidates) {
    held[r] -= candidates;
    scored[r] += candidates;
    heard[r] = Clock::now();
  }
  // Whether a rank other than 0 holds candidates, and whether each holds more than a group
  // per thread.
  bool Out() const {
    return std::any_of(held.begin() + 1, held.end(), [](std::size_t h) { return h > 0; });
  }
  bool Queued(const std::vector<unsigned>& threads, std::size_t group) const {
    for (std::size_t r = 1; r < held.size(); ++r)
      if (held[r] <= threads[r] * group) return false;
    return true;
  }
  // A rank other than 0 that holds candidates and has been silent for longer than
  // `silence`; 0 if none.
  std::size_t Silent(std::chrono::seconds silence) const {
    const Clock::time_point now = Clock::now();
    for (std::size_t r = 1; r < held.size(); ++r)
      if (held[r] > 0 && now - heard[r] > silence) return r;
    return 0;
  }
  // Adds what each rank scored to its total so far.
  void AddScoredTo(std::vector<std::size_t>& total) const {
    total.resize(scored.size());
    for (std::size_t r = 0; r < scored.size(); ++r) total[r] += scored[r];
  }
  std::vector<std::size_t> held, scored;
  std::vector<Clock::time_point> heard;
};

std::string SilenceText(std::size_t rank, std::chrono::seconds silence) {
  return "process " + std::to_string(rank) + " sent no scores for " +
         std::to_string(silence.count()) + " s";
}

// Takes in every group of scores that has come: each into its candidates' slots, counted
// for its rank, whom got(rank) then answers.
template <class Got>
void TakeScores(MPI_Comm comm, std::vector<double>& scores, RankLedger& ledger, Got got) {
  for (;;) {
    int flag = 0;
    MPI_Message message;
    MPI_Status status;
    MPI_Improbe(MPI_ANY_SOURCE, kScoresTag, comm, &flag, &message, &status);
    if (!flag) return;
    int count = 0;
    MPI_Get_count(&status, MPI_DOUBLE, &count);
    std::vector<double> group(static_cast<std::size_t>(count));
    MPI_Mrecv(group.data(), count, MPI_DOUBLE, &message, MPI_STATUS_IGNORE);
    const auto first = static_cast<std::size_t>(group[0]);
    std::copy(group.begin() + 1, group.end(), scores.begin() + static_cast<std::ptrdiff_t>(first));
    const auto r = static_cast<std::size_t>(status.MPI_SOURCE);
    ledger.Got(r, group.size() - 1);
    got(r);
  }
}

}  // namespace

MpiBatchEvaluator::MpiBatchEvaluator(const EvolveProblem& problem, unsigned threads, MPI_Comm comm,
                                     std::chrono::seconds silence)
    : problem_(problem), threads_(threads), local_(threads), comm_(comm), silence_(silence) {
  TightenPauses();
  int ranks = 1;
  MPI_Comm_size(comm, &ranks);
  ranks_.resize(static_cast<std::size_t>(ranks));
  MPI_Gather(&threads_, 1, MPI_UNSIGNED, ranks_.data(), 1, MPI_UNSIGNED, 0, comm);
}

MpiBatchEvaluator::~MpiBatchEvaluator() { Finish(); }

std::vector<double> MpiBatchEvaluator::Evaluate(const std::vector<Candidate>& batch) {
  const std::size_t n = batch.size();
  std::vector<double> scores(n);
  if (n == 0) return scores;
  // Groups as the threaded evaluator makes them over every thread of every rank: as long
  // as the batch step's lanes, down to one vector block as the batch runs out.
  const unsigned all = std::accumulate(ranks_.begin(), ranks_.end(), 0u);
  Pending pending(n, 2 * std::size_t{all});
  RankLedger ledger(ranks_.size());
  std::vector<std::size_t>& held = ledger.held;  // candidates out at each rank
  std::deque<Sending<int>> orders;

  // Tops rank r up to its share: one chunk of as many groups as it lacks. A rank may hold
  // up to kDepth groups per thread, so that its threads go on while rank 0 answers, but
  // never more than its threads' share of what is left, so that as the batch runs out
  // no rank is left with a queue while others idle.
  auto give = [&](std::size_t r) {
    const std::size_t left = pending.Left();
    if (left == 0) return;
    const std::size_t group = NextGroupSize(left, pending.parts());
    const std::size_t perThread = std::clamp<std::size_t>(left / (group * all), 1, kDepth);
    const std::size_t limit = perThread * ranks_[r] * group;
    if (held[r] + group > limit) return;
    const Pending::Taken t = pending.Take((limit - held[r]) / group);
    if (t.first == t.last) return;
    ledger.Gave(r, t.last - t.first);
    Sending<int>& o = orders.emplace_back();
    o.message = Order(batch, t.first, t.last, t.group);
    MPI_Isend(o.message.data(), static_cast<int>(o.message.size()), MPI_INT, static_cast<int>(r),
              kOrderTag, comm_, &o.request);
  };
  // The other ranks first: rank 0's threads take their groups as they start.
  for (std::size_t r = 1; r < ranks_.size(); ++r) give(r);
  std::atomic<std::size_t> ownScored{0};
  const std::function<void()> ownTrials = [&] {
    while (!Cancelled()) {
      const Pending::Taken g = pending.Take(1);
      if (g.first == g.last) return;
      EvaluateRange(problem_, batch, g.first, g.last, scores.data());
      ownScored.fetch_add(g.last - g.first);
    }
  };
  local_.Start(&ownTrials);

  // Each group's scores into their slots; the rank that sent them gets more.
  // Every other rank holds more than a group per thread while more is left to hand out;
  // once none is, the last scores are awaited with short pauses.
  bool queued = false;
  std::string givenUp;  // why the batch was given up
  unsigned polls = 0;
  PollUntil(
      [&] {
        TakeScores(comm_, scores, ledger, [&](std::size_t r) {
          if (givenUp.empty()) give(r);
        });
        DropSent(orders);
        if (!givenUp.empty() || Cancelled()) {
          if (givenUp.empty()) givenUp = "cancelled";
          return local_.Done();
        }
        if (const std::size_t r = ++polls % 64 == 0 ? ledger.Silent(silence_) : 0) {
          lost_ = static_cast<int>(r);
          givenUp = SilenceText(r, silence_);
        }
        queued = pending.Left() > 0 &&
                 ledger.Queued(ranks_, NextGroupSize(pending.Left(), pending.parts()));
        return !ledger.Out() && pending.Left() == 0 && local_.Done();
      },
      [&] { return queued ? kLongPause : kPause; });
  if (!givenUp.empty()) {
    // Orders to a silent rank may never be taken: they are left for MPI_Abort.
    givenUp_ = true;
    throw BatchCancelled(givenUp == "cancelled" ? "" : givenUp);
  }
  for (Sending<int>& o : orders) Await(o.request);
  ledger.scored[0] = ownScored.load();
  ledger.AddScoredTo(scoredByRank_);
  return scores;
}

void MpiBatchEvaluator::Finish() {
  if (finished_) return;
  finished_ = true;
  std::vector<MPI_Request> stops(ranks_.size(), MPI_REQUEST_NULL);
  for (std::size_t r = 1; r < ranks_.size(); ++r)
    MPI_Isend(nullptr, 0, MPI_INT, static_cast<int>(r), kOrderTag, comm_, &stops[r]);
  for (MPI_Request& s : stops) Await(s);
  // Every rank says when it has sent its last scores; those of a batch given up are
  // taken in and dropped, so that none is left on its way.
  std::size_t done = 1;
  const auto until = std::chrono::steady_clock::now() + silence_;
  PollUntil([&] {
    int flag = 0;
    MPI_Message message;
    MPI_Status status;
    MPI_Improbe(MPI_ANY_SOURCE, MPI_ANY_TAG, comm_, &flag, &message, &status);
    if (flag != 0) {
      int count = 0;
      MPI_Get_count(&status, MPI_BYTE, &count);
      std::vector<char> dropped(static_cast<std::size_t>(count));
      MPI_Mrecv(dropped.data(), count, MPI_BYTE, &message, MPI_STATUS_IGNORE);
      if (status.MPI_TAG == kDoneTag) ++done;
    }
    return done == ranks_.size() || (givenUp_ && std::chrono::steady_clock::now() > until);
  });
}

void ServeBatches(const EvolveProblem& problem, unsigned threads, MPI_Comm comm) {
  MPI_Gather(&threads, 1, MPI_UNSIGNED, nullptr, 1, MPI_UNSIGNED, 0, comm);
  TightenPauses();
  // The main thread scores groups too, between its looks for orders and scores to send.
  RankTrials trials(problem, threads - 1);
  const std::size_t genes = problem.genes();
  std::deque<Sending<double>> sending;
  bool stop = false;
  while (!stop) {
    // Whether something happened: an order came, groups were scored or scores sent.
    auto poll = [&] {
      bool happened = false;
      int flag = 0;
      MPI_Message message;
      MPI_Status status;
      MPI_Improbe(0, kOrderTag, comm, &flag, &message, &status);
      if (flag != 0) {
        int count = 0;
        MPI_Get_count(&status, MPI_INT, &count);
        std::vector<int> order(static_cast<std::size_t>(count));
        MPI_Mrecv(order.data(), count, MPI_INT, &message, MPI_STATUS_IGNORE);
        if (count == 0) {
          stop = true;  // rank 0 has every score it asked for
          return true;
        }
        std::vector<Candidate> chunk((order.size() - 2) / genes);
        for (std::size_t i = 0; i < chunk.size(); ++i)
          chunk[i].assign(order.begin() + static_cast<std::ptrdiff_t>(2 + i * genes),
                          order.begin() + static_cast<std::ptrdiff_t>(2 + (i + 1) * genes));
        trials.Add(static_cast<std::size_t>(order[0]), static_cast<std::size_t>(order[1]),
                   std::move(chunk));
        happened = true;
      }
      for (RankTrials::Scored& g : trials.TakeScored()) {
        Sending<double>& s = sending.emplace_back();
        s.message.reserve(g.scores.size() + 1);
        s.message.push_back(static_cast<double>(g.first));
        s.message.insert(s.message.end(), g.scores.begin(), g.scores.end());
        MPI_Isend(s.message.data(), static_cast<int>(s.message.size()), MPI_DOUBLE, 0, kScoresTag,
                  comm, &s.request);
        happened = true;
      }
      const std::size_t before = sending.size();
      DropSent(sending);
      return happened || sending.size() != before;
    };
    // Between looks, a group of its own while any is left unclaimed; else waiting, woken
    // by each group scored and looking for orders every pause: short while a thread would
    // run out of work without one, longer while each has a group after its own, since
    // the rank's wake-ups cost the trials of its host.
    for (int polls = 0; !poll(); ++polls) {
      if (trials.ScoreOne())
        polls = 0;
      else if (polls >= 100)
        trials.AwaitScored(trials.Unclaimed() >= threads ? kLongPause : kPause);
    }
  }
  for (Sending<double>& s : sending) Await(s.request);
  MPI_Send(nullptr, 0, MPI_INT, 0, kDoneTag, comm);
}

}  // namespace velk
