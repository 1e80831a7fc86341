// Batch evaluation over MPI processes, work handed out on demand: rank 0 cuts each batch
// into chunks of a few candidates and sends one to whichever rank is free (each rank gets
// at most two at a time, the second only while much of the batch is left, so that the end
// of the batch stays balanced), while its own threads take chunks from the same batch.
// Every rank scores its chunks on its own threads and sends the scores back, which rank 0
// stores in their candidates' slots: the scores come back in candidate order, however the
// chunks were spread.
#pragma once

#include <mpi.h>

#include <vector>

#include "evolve/batch.h"
#include "evolve/problem.h"

namespace velk {

// Rank 0's side. Every other rank of comm runs ServeBatches until Finish.
class MpiBatchEvaluator : public BatchEvaluator {
 public:
  MpiBatchEvaluator(const EvolveProblem& problem, unsigned threads, MPI_Comm comm);
  ~MpiBatchEvaluator() override;  // finishes the other ranks when not done yet
  MpiBatchEvaluator(const MpiBatchEvaluator&) = delete;
  MpiBatchEvaluator& operator=(const MpiBatchEvaluator&) = delete;

  std::vector<double> Evaluate(const std::vector<Candidate>& batch) override;
  // Lets the other ranks' ServeBatches return.
  void Finish();

 private:
  const EvolveProblem& problem_;
  unsigned threads_;             // rank 0's trial threads
  std::vector<unsigned> ranks_;  // every rank's trial threads, by rank
  MPI_Comm comm_;
  bool finished_ = false;
};

// A rank other than 0: scores the chunks that rank 0 sends until rank 0 finishes.
void ServeBatches(const EvolveProblem& problem, unsigned threads, MPI_Comm comm);

}  // namespace velk
