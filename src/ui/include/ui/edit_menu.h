// The Edit menu's entries beside Undo and Redo (Select All, the clipboard, Duplicate,
// Delete Selection, the flips and rotations) and the keys of the scene view and the focus
// sink (the arrows nudge, Escape ends a chain, Space pauses). Every edit is one step of
// the history. The entries' keys act only while the scene view or the focus sink has the
// focus, so that a text box keeps its own editing keys.
#pragma once

#include <QObject>
#include <functional>
#include <string>

#include "core/controls.h"
#include "core/model.h"
#include "editor/gestures.h"
#include "editor/scene_tools.h"
#include "files/file_commands.h"

class QAction;
class QMenu;
class QWidget;

namespace velk {

struct PartRead;

class EditMenu : public QObject {
 public:
  struct Context {
    Scene& scene;
    Gestures& gestures;
    SceneTools& tools;
    std::function<Controls&()> controls;
    std::function<FileDialogs&()> dialogs;
    std::function<float()> viewHeight;  // the height of Main, for the mouse position
  };
  // Adds the entries to menu, below what it holds.
  EditMenu(QMenu* menu, Context context);

  // The entries' keys and the scene's keys act while w has the focus.
  void attachKeys(QWidget* w);
  // Enables each entry that has something to act on.
  void refresh();

  bool eventFilter(QObject* watched, QEvent* event) override;

  void copy();
  void paste();
  void duplicate();

 private:
  QAction* entry(QMenu* menu, const char* name, const char* caption, const char* key);
  // Runs an edit as one step of the history named so, then refreshes the entries.
  void edit(const char* name, const std::function<void()>& f);
  // Adds the part moved by offset right and up; refuses with a message when the scene has
  // no room for it. True when the part was pasted.
  bool pastePart(const char* name, const PartRead& part, float offset);
  bool handleKey(int key, Qt::KeyboardModifiers modifiers);
  void clipboardChanged();

  Context c_;
  QList<QAction*> keyed_;  // the entries with keys
  QAction *selectAll_ = nullptr, *cut_ = nullptr, *copy_ = nullptr, *paste_ = nullptr;
  QAction *duplicate_ = nullptr, *delete_ = nullptr;
  QAction *flipH_ = nullptr, *flipV_ = nullptr, *rotateL_ = nullptr, *rotateR_ = nullptr;
  bool clipboardHasPart_ = false;  // the clipboard's text holds a vertex record
  // Pastes of the clipboard's text since it last changed (a Copy or Cut here included):
  // the next one lands a step further. Undo leaves the count alone.
  int pastes_ = 0;
};

}  // namespace velk
