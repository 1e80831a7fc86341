// Batch evaluation over MPI processes, work handed out on demand: rank 0 cuts each batch
// into groups as the threaded evaluator does over every thread of every rank (shrinking
// as the batch runs out) and keeps each other rank topped up with two groups per thread
// (one once the groups shrink, so that the end of the batch stays balanced), sent in
// chunks, while its own threads take groups from the same batch. Every rank scores its
// groups on its own threads and sends each group's scores back as soon as they are in,
// which rank 0 stores in their candidates' slots and answers with more work: the scores
// come back in candidate order, however the groups were spread.
#pragma once

#include <mpi.h>

#include <chrono>
#include <optional>
#include <vector>

#include "evolve/batch.h"
#include "evolve/problem.h"
#include "rank_trials.h"

namespace velk {

// Rank 0's side. Every other rank of comm runs ServeBatches until Finish.
// A batch is given up (BatchCancelled) when the cancel flag is raised, or when a rank that
// holds trials sends no scores for `silence`: a rank that hangs without dying.
class MpiBatchEvaluator : public BatchEvaluator {
 public:
  MpiBatchEvaluator(const EvolveProblem& problem, unsigned threads, MPI_Comm comm,
                    std::chrono::seconds silence);
  ~MpiBatchEvaluator() override;  // finishes the other ranks when not done yet
  MpiBatchEvaluator(const MpiBatchEvaluator&) = delete;
  MpiBatchEvaluator& operator=(const MpiBatchEvaluator&) = delete;

  std::vector<double> Evaluate(const std::vector<Candidate>& batch) override;
  std::vector<std::size_t> ScoredByRank() const override { return scoredByRank_; }
  // Lets the other ranks' ServeBatches return; after a batch given up, first takes in the
  // scores still on their way (for at most `silence`).
  void Finish();
  // The rank that went silent, if one did.
  std::optional<int> lostRank() const { return lost_; }

 private:
  const EvolveProblem& problem_;
  unsigned threads_;             // rank 0's trial threads
  RoundThreads local_;           // running them
  std::vector<unsigned> ranks_;  // every rank's trial threads, by rank
  MPI_Comm comm_;
  std::chrono::seconds silence_;
  std::vector<std::size_t> scoredByRank_;
  std::optional<int> lost_;
  bool givenUp_ = false;  // a batch was given up with trials still out
  bool finished_ = false;
};

// A rank other than 0: scores the chunks that rank 0 sends until rank 0 finishes.
void ServeBatches(const EvolveProblem& problem, unsigned threads, MPI_Comm comm);

}  // namespace velk
