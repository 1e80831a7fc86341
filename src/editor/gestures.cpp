#include "editor/gestures.h"

namespace velk {
namespace {

int countLive(const Document& doc, bool vertices) {
  int n = 0;
  if (vertices) {
    for (int i = 1; i <= MaxVertices; ++i) n += doc.Vertices[i].InUse == kTrue;
  } else {
    for (int k = 1; k <= MaxLinks; ++k) n += doc.Links[k].InUse == kTrue;
  }
  return n;
}

bool anyBecameLive(const Document& before, const Document& after, bool vertices) {
  for (int i = 1; i <= TableSize; ++i) {
    const bool was = vertices ? before.Vertices[i].InUse == kTrue : before.Links[i].InUse == kTrue;
    const bool is = vertices ? after.Vertices[i].InUse == kTrue : after.Links[i].InUse == kTrue;
    if (is && !was) return true;
  }
  return false;
}

bool anyMoved(const Document& before, const Document& after) {
  for (int i = 1; i <= MaxVertices; ++i) {
    const Vertex& a = before.Vertices[i];
    const Vertex& b = after.Vertices[i];
    if (a.InUse == kTrue && b.InUse == kTrue && (a.X != b.X || a.Y != b.Y)) return true;
  }
  return false;
}

}  // namespace

std::string DescribeChange(const Document& before, const Document& after) {
  if (anyBecameLive(before, after, true)) return "Add Vertex";
  if (countLive(after, true) < countLive(before, true)) return "Delete Vertex";
  if (anyBecameLive(before, after, false)) return "Add Link";
  if (countLive(after, false) < countLive(before, false)) return "Delete Link";
  if (anyMoved(before, after)) return "Move Vertex";
  return "Edit Scene";
}

void Gestures::begin(std::string name, GestureOptions options) {
  if (depth_++ > 0) return;              // inside another gesture: part of its step
  if (run_ && !options.ownStep) return;  // part of the run
  before_ = doc_;
  name_ = std::move(name);
  mergeKey_ = options.mergeKey;
  ownInRun_ = run_;
  runGoesOn_ = run_ && options.runGoesOn;
}

void Gestures::end() {
  if (depth_ == 0) return;
  if (--depth_ > 0) return;
  if (run_ && !ownInRun_) return;
  if (ownInRun_) {
    ownInRun_ = false;
    if (before_ == doc_) return;  // nothing done (a question answered No): the run goes on
    // The run ends where this step began, in Construct mode, and this step follows it.
    run_ = false;
    Document runEnd = before_;
    runEnd.EditMode = ConstructMode;
    recordIfChanged(kRunStepName, runBefore_, runEnd, 0);
    if (!runGoesOn_ || doc_.EditMode != SimulateMode) {
      recordIfChanged(name_, runEnd, doc_, mergeKey_);
      return;
    }
    // The step ends in Construct mode, as a run does, and the run that goes on starts
    // there: each undoes and redoes to a document outside any run.
    Document stepped = doc_;
    stepped.EditMode = ConstructMode;
    recordIfChanged(name_, runEnd, stepped, mergeKey_);
    run_ = true;
    runBefore_ = stepped;
    return;
  }
  recordIfChanged(name_, before_, doc_, mergeKey_);
}

void Gestures::rename(std::string name) {
  if (depth_ > 0 && (!run_ || ownInRun_)) name_ = std::move(name);
}

void Gestures::beginRun() {
  if (run_) return;
  // A gesture still open (a drag while F3 is pressed) is a step up to here.
  if (depth_ > 0) recordIfChanged(name_, before_, doc_, mergeKey_);
  run_ = true;
  runBefore_ = doc_;
}

void Gestures::endRun() {
  if (!run_) return;
  run_ = false;
  // Redo brings the bot back as the run left it, in Construct mode.
  Document after = doc_;
  after.EditMode = ConstructMode;
  recordIfChanged(kRunStepName, runBefore_, after, 0);
  // A gesture still open goes on as a step of its own from here.
  if (depth_ > 0) {
    before_ = doc_;
    mergeKey_ = 0;
  }
}

void Gestures::closeAll() {
  while (depth_ > 0) end();
  endRun();
}

void Gestures::recordIfChanged(const std::string& name, const Document& before,
                               const Document& after, int mergeKey) {
  if (before == after) return;
  sink_.recordStep(name.empty() ? DescribeChange(before, after) : name, before, after, mergeKey);
}

}  // namespace velk
