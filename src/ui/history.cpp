#include "ui/history.h"

#include <QUndoCommand>
#include <set>

namespace velk {
namespace {

// One step: the document before and after. Pushing runs redo at once; the document is
// already in that state then, so the first redo does nothing.
class SnapshotCommand : public QUndoCommand {
 public:
  SnapshotCommand(History& h, const QString& text, std::shared_ptr<const Document> before,
                  std::shared_ptr<const Document> after, int mergeKey)
      : QUndoCommand(text),
        history_(h),
        before_(std::move(before)),
        after_(std::move(after)),
        key_(mergeKey) {}

  void undo() override { put(before_); }
  void redo() override {
    if (pushed_) {
      pushed_ = false;
      return;
    }
    put(after_);
  }
  int id() const override { return key_ != 0 ? key_ : -1; }
  bool mergeWith(const QUndoCommand* other) override {
    // Only the next keystroke of the same field: its before is this step's after.
    const auto* o = static_cast<const SnapshotCommand*>(other);
    if (*o->before_ != *after_) return false;
    after_ = o->after_;
    return true;
  }

  const Document* before() const { return before_.get(); }
  const Document* after() const { return after_.get(); }

 private:
  void put(const std::shared_ptr<const Document>& d) {
    history_.shown(d);
    history_.replace(*d);
  }

  History& history_;
  std::shared_ptr<const Document> before_, after_;
  int key_;
  bool pushed_ = true;
};

}  // namespace

History::History(Document& doc, std::function<void()> replaced)
    : doc_(doc), replaced_(std::move(replaced)) {
  stack_.setUndoLimit(kUndoLimit);
}

void History::recordStep(const std::string& name, const Document& before, const Document& after,
                         int mergeKey) {
  // The step before this one usually ended where this one starts: share that document.
  auto from = last_ && *last_ == before ? last_ : std::make_shared<const Document>(before);
  auto to = std::make_shared<const Document>(after);
  last_ = to;
  stack_.push(new SnapshotCommand(*this, QString::fromStdString(name), std::move(from),
                                  std::move(to), mergeKey));
}

void History::replace(const Document& doc) {
  doc_ = doc;
  if (replaced_) replaced_();
}

std::size_t History::bytes() const {
  std::set<const Document*> docs;
  for (int i = 0; i < stack_.count(); ++i) {
    const auto* c = static_cast<const SnapshotCommand*>(stack_.command(i));
    docs.insert(c->before());
    docs.insert(c->after());
  }
  // The documents' blocks: each table once, however many documents share it.
  std::set<const Block*> tables;
  std::size_t blockBytes = 0;
  for (const Document* d : docs)
    if (!d->Blocks.empty() && tables.insert(d->Blocks.begin()).second)
      blockBytes += static_cast<std::size_t>(d->Blocks.size()) * sizeof(Block);
  return docs.size() * sizeof(Document) + blockBytes +
         static_cast<std::size_t>(stack_.count()) * sizeof(SnapshotCommand);
}

}  // namespace velk
