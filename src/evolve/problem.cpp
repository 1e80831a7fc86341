#include "evolve/problem.h"

#include "files/scene_writer.h"

namespace velk {

Document EvolveProblem::TrialStart(const Candidate& c) const {
  Document d = trialBase;
  ApplyCandidate(d, links, c);
  return d;
}

TrialResult EvolveProblem::Run(const Candidate& c) const { return RunTrial(TrialStart(c), setup); }

std::vector<TrialResult> EvolveProblem::RunRange(const std::vector<Candidate>& batch,
                                                 std::size_t first, std::size_t last) const {
  if (singleStep) {
    std::vector<TrialResult> results;
    for (std::size_t i = first; i < last; ++i) results.push_back(Run(batch[i]));
    return results;
  }
  // Each thread keeps its documents from group to group: no large allocation per group.
  thread_local std::vector<Document> docs;
  docs.assign(last - first, trialBase);
  for (std::size_t i = first; i < last; ++i) ApplyCandidate(docs[i - first], links, batch[i]);
  return RunTrials(docs, setup);
}

std::string EvolveProblem::ResultText(const Candidate& c) const {
  Document d = loaded;
  ApplyCandidate(d, links, c);
  return SceneText(d);
}

EvolveProblem MakeProblem(const Document& loaded, LinkChoice choice, const TrialSetup& setup) {
  EvolveProblem p;
  p.loaded = loaded;
  // A saved number keeps 7 (or 15) significant digits: the trial starts from what a load
  // of the saved text gives. Each field is written and read on its own, and the chosen
  // fields are whole numbers, so a load of ResultText(c) equals trialBase with c applied.
  p.trialBase = WrittenAndReadBack(loaded);
  p.links = ChosenLinks(p.trialBase, choice);
  p.setup = setup;
  return p;
}

}  // namespace velk
