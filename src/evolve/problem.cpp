#include "evolve/problem.h"

#include <algorithm>

#include "core/batch_physics.h"
#include "files/scene_writer.h"

namespace velk {
namespace {

TrialResult InvalidBody() {
  TrialResult r;
  r.score = kInvalidBodyScore;
  r.rejected = true;
  return r;
}

bool SameBody(const BodySpace& space, const Candidate& a, const Candidate& b) {
  return std::equal(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(space.bodyGenes()),
                    b.begin());
}

// Body trials of candidates [first, last), each a load of its body's text: consecutive
// candidates of one body share the load, with only their muscle fields (whole numbers,
// which a load keeps) set anew; consecutive valid bodies of one topology run in lock step.
std::vector<TrialResult> BodyRange(const EvolveProblem& p, const std::vector<Candidate>& batch,
                                   std::size_t first, std::size_t last) {
  const BodySpace& space = *p.body;
  std::vector<TrialResult> results(last - first);
  std::vector<Document> docs;
  std::vector<std::size_t> at;  // the candidates of docs
  auto flush = [&] {
    if (docs.empty()) return;
    const std::vector<TrialResult> r = RunTrials(docs, p.setup);
    for (std::size_t k = 0; k < r.size(); ++k) results[at[k] - first] = r[k];
    docs.clear();
    at.clear();
  };
  bool valid = false;
  for (std::size_t i = first; i < last; ++i) {
    // Consecutive candidates of one body share its validity.
    const bool again = i > first && SameBody(space, batch[i - 1], batch[i]);
    if (!again) valid = space.Valid(batch[i]);
    if (!valid) {
      results[i - first] = InvalidBody();
      continue;
    }
    Document d;
    if (again && !docs.empty() && at.back() == i - 1) {
      d = docs.back();
      space.ApplyMuscles(d, batch[i]);
    } else {
      d = WrittenAndReadBack(space.Body(batch[i]));
    }
    if (!docs.empty() && !SameTopology(docs.front(), d)) flush();
    docs.push_back(std::move(d));
    at.push_back(i);
  }
  flush();
  return results;
}

}  // namespace

Document EvolveProblem::TrialStart(const Candidate& c) const {
  if (body) return WrittenAndReadBack(body->Body(c));
  Document d = trialBase;
  ApplyCandidate(d, links, c);
  return d;
}

TrialResult EvolveProblem::Run(const Candidate& c) const {
  if (body && !body->Valid(c)) return InvalidBody();
  return RunTrial(TrialStart(c), setup);
}

std::vector<TrialResult> EvolveProblem::RunRange(const std::vector<Candidate>& batch,
                                                 std::size_t first, std::size_t last) const {
  if (body && !singleStep) return BodyRange(*this, batch, first, last);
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
  if (body) return SceneText(body->Body(c));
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
