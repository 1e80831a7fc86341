// One optimisation problem: a loaded document, the links whose muscles may change and the
// trial that scores a candidate. Read-only once made, so any number of threads may
// evaluate candidates of it at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/model.h"
#include "evolve/body.h"
#include "evolve/genome.h"
#include "evolve/trial.h"

namespace velk {

struct EvolveProblem {
  // The document as loaded from the file (CyclePos 0, LastWallHit 0): BEST is written from
  // it, so that it differs from the file as re-saved only in the chosen links' fields.
  Document loaded;
  // The document as a load of loaded's own text leaves it: what a trial of a saved result
  // starts from, so that replaying BEST gives the very score found here.
  Document trialBase;
  std::vector<std::int16_t> links;  // chosen link slots, ascending
  TrialSetup setup;
  // Trials one by one through the single step instead of in lock step: the same results,
  // slower; for measuring what the batch step gains.
  bool singleStep = false;
  // With a body space, a candidate is a whole body with its muscles (BodySpace's genes),
  // and `links` is unused: the trial starts from a load of the body's text, and a body
  // that the rules reject scores kInvalidBodyScore without a trial.
  std::shared_ptr<const BodySpace> body;

  std::size_t genes() const { return body ? body->genes() : kGenesPerLink * links.size(); }
  // The document the trial of a candidate starts from: trialBase with c applied, which is
  // what a load of ResultText(c) leaves.
  Document TrialStart(const Candidate& c) const;
  // The trial of one candidate: RunTrial from TrialStart(c).
  TrialResult Run(const Candidate& c) const;
  // The trials of candidates [first, last) of a batch, in their order, in lock step
  // through the batch step (RunTrials) unless singleStep: each result bit for bit what
  // Run gives.
  std::vector<TrialResult> RunRange(const std::vector<Candidate>& batch, std::size_t first,
                                    std::size_t last) const;
  // The scene text of loaded with the candidate written into it.
  std::string ResultText(const Candidate& c) const;
};

// The problem for a document that a file load into an empty document left.
EvolveProblem MakeProblem(const Document& loaded, LinkChoice choice, const TrialSetup& setup);

}  // namespace velk
