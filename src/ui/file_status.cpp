/*
 * Shows the current file's name in the status line, with a mark while the undo stack is not clean.
 * Nothing is shown until nameScene has run once; a change of the clean state alone does not start
 * it.
 */
#include "ui/file_status.h"

#include <QUndoStack>
#include <filesystem>

#include "ui/status_line.h"

namespace velk {

FileStatus::FileStatus(QObject* window, StatusLine& status, QUndoStack& stack, SceneFiles& files)
    : status_(status), stack_(stack), files_(files) {
  files.addListener([this](const std::string&) { nameScene(); });
  clean_ = QObject::connect(&stack_, &QUndoStack::cleanChanged, window, [this] { refresh(); });
  // The first step names the scene: from then on it has something to save.
  index_ = QObject::connect(&stack_, &QUndoStack::indexChanged, window, [this] { nameScene(); });
}

void FileStatus::nameScene() {
  shown_ = true;
  refresh();
}

FileStatus::~FileStatus() {
  // The connected lambdas hold this but are tied to the window, which may live longer; a later
  // signal would reach a destroyed object.
  QObject::disconnect(clean_);
  QObject::disconnect(index_);
}

void FileStatus::refresh() {
  if (!shown_) return;
  const std::string& file = files_.current();
  const std::string name =
      file.empty() ? kUntitled : std::filesystem::path(file).filename().string();
  status_.setRightToolTip(file);
  status_.setRightText(stack_.isClean() ? name : name + kChangedMark);
}

}  // namespace velk
