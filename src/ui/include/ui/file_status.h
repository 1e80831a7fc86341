// The scene's current file at the right end of the status line: its name ("untitled" for a
// scene without one) and " *" while the history holds changes since the last load or save,
// the full path in the tool tip. A window started without a file shows nothing there until
// the scene changes or New is chosen.
#pragma once

#include <QMetaObject>
#include <string>

#include "files/scene_files.h"

class QObject;
class QUndoStack;

namespace velk {

class StatusLine;

inline constexpr const char* kUntitled = "untitled";
inline constexpr const char* kChangedMark = " *";

class FileStatus {
 public:
  // window: the history's changes refresh the text in its name; so do the changes of the
  // files' current file (a load, a save or New).
  FileStatus(QObject* window, StatusLine& status, QUndoStack& stack, SceneFiles& files);
  // The stack outlives this: its last changes refresh nothing.
  ~FileStatus();
  FileStatus(const FileStatus&) = delete;
  FileStatus& operator=(const FileStatus&) = delete;

 private:
  // From now on the right end names the scene.
  void nameScene();
  void refresh();

  StatusLine& status_;
  QUndoStack& stack_;
  const SceneFiles& files_;
  bool shown_ = false;  // the right end names the scene
  QMetaObject::Connection clean_, index_;
};

}  // namespace velk
