// A search's evaluator for tests: scores each candidate by how near its genes come to a
// fixed target, without trials, and keeps every batch; it can throw at a chosen batch.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <vector>

#include "evolve/batch.h"
#include "evolve/problem.h"

namespace velk {

class RecordingEvaluator : public BatchEvaluator {
 public:
  std::vector<double> Evaluate(const std::vector<Candidate>& batch) override {
    if (batches.size() == throwAt) {
      if (cancels) throw BatchCancelled("given up");
      throw std::runtime_error("no trial");
    }
    batches.push_back(batch);
    std::vector<double> scores;
    for (const Candidate& c : batch) {
      double score = 0;
      for (std::size_t g = 0; g < c.size(); ++g) score -= (c[g] - 7.0 * g) * (c[g] - 7.0 * g);
      scores.push_back(score);
    }
    return scores;
  }
  std::vector<std::vector<Candidate>> batches;
  std::size_t throwAt = static_cast<std::size_t>(-1);
  bool cancels = false;  // throws BatchCancelled, as a stopped evaluator does
};

// A problem of three links; the recording evaluator never runs its trials.
inline EvolveProblem ThreeLinks() {
  EvolveProblem p;
  p.links = {1, 2, 3};
  return p;
}

}  // namespace velk
