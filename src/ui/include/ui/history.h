// The window's history of the document: every gesture's step on Qt's undo stack. A step
// holds the document before and after it; consecutive steps share the document between
// them, so a step costs about one document (20 KB).
#pragma once

#include <QUndoStack>
#include <functional>
#include <memory>

#include "core/model.h"
#include "editor/gestures.h"

namespace velk {

inline constexpr int kUndoLimit = 1000;  // steps kept; the oldest go first

class History : public StepSink {
 public:
  // replaced runs after undo or redo has put another document in place.
  History(Document& doc, std::function<void()> replaced);

  QUndoStack& stack() { return stack_; }
  void recordStep(const std::string& name, const Document& before, const Document& after,
                  int mergeKey) override;

  // Puts a document in place and runs the replaced callback.
  void replace(const Document& doc);
  // The document shown is the one this step leaves or finds.
  void shown(std::shared_ptr<const Document> d) { last_ = std::move(d); }

  // Bytes the steps hold: the documents (each counted once) and the commands.
  std::size_t bytes() const;

 private:
  Document& doc_;
  std::function<void()> replaced_;
  QUndoStack stack_;
  std::shared_ptr<const Document> last_;  // the document as the newest step left it
};

}  // namespace velk
