#include "editor/gestures.h"

namespace velk {
namespace {

int countLive(const Document& d, bool vertices) {
  int n = 0;
  if (vertices) {
    for (int i = 1; i <= MaxVertices; ++i) n += d.Vertices[i].InUse == kTrue;
  } else {
    for (int k = 1; k <= MaxLinks; ++k) n += d.Links[k].InUse == kTrue;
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
  if (options.ownStep && run_) endRun();
  if (depth_++ > 0 || run_) return;  // inside another gesture or a run: part of that step
  before_ = doc_;
  name_ = std::move(name);
  mergeKey_ = options.mergeKey;
}

void Gestures::end() {
  if (depth_ == 0) return;
  if (--depth_ > 0 || run_) return;
  recordIfChanged(name_, before_, doc_, mergeKey_);
}

void Gestures::rename(std::string name) {
  if (depth_ > 0 && !run_) name_ = std::move(name);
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
  endRun();
  if (depth_ > 0) recordIfChanged(name_, before_, doc_, mergeKey_);
  depth_ = 0;
}

void Gestures::recordIfChanged(const std::string& name, const Document& before,
                               const Document& after, int mergeKey) {
  if (before == after) return;
  sink_.recordStep(name.empty() ? DescribeChange(before, after) : name, before, after, mergeKey);
}

}  // namespace velk
