// Batch evaluation over MPI processes: rank 0 scatters each batch's candidates in
// contiguous slices over all ranks (itself included), every rank scores its slice on its
// own threads, and rank 0 gathers the scores back in candidate order.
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
  ThreadBatchEvaluator local_;
  MPI_Comm comm_;
  bool finished_ = false;
};

// A rank other than 0: scores its slice of each batch until rank 0 finishes.
void ServeBatches(const EvolveProblem& problem, unsigned threads, MPI_Comm comm);

}  // namespace velk
