// The window's commands that a menu entry and a panel control share, each one step of the
// history: the file commands and the presets (steps of their own, which end a run, and
// which keep the scene's current file and the history's clean state: clean after a load
// or a save, and after New, whose empty scene holds nothing to save), the
// mode switches (a run of Simulate mode is one step; each switch writes the resume file
// when the document changed), the object commands, and Undo, Redo and Restart Run with the
// captions and enabled states of their menu entries; Options > Side Walls, the document's
// setting, with its check mark.
#pragma once

#include <QMetaObject>
#include <functional>
#include <string>

#include "core/controls.h"
#include "core/model.h"
#include "editor/gestures.h"
#include "files/file_commands.h"
#include "files/scene_files.h"
#include "ui/history.h"
#include "ui/resume_file.h"

class QAction;
class QObject;

namespace velk {

class WindowCommands {
 public:
  struct Context {
    Scene& scene;
    Gestures& gestures;
    History& history;
    Controls& controls;
    ResumeFile& resume;
    Notes& notes;  // where a save that wrote values as 0 says so
    std::function<FileDialogs&()> dialogs;
    SceneFiles& files;  // the current file, and where the file boxes open
    std::string presetsFolder;
    std::function<void()> replaced;  // after Restart Run has put another document in place
  };
  // The menu entries whose captions, enabled states and check marks follow the history.
  struct HistoryEntries {
    QAction* undo;       // mnuUndo
    QAction* redo;       // mnuRedo
    QAction* restart;    // mnuRestart
    QAction* sideWalls;  // mnuSideWalls, checked while the document's side walls stand
  };
  // window: the history's change refreshes the entries in its name.
  WindowCommands(QObject* window, Context context, HistoryEntries entries);
  // The history outlives the commands: its last changes (the stack clears itself as it
  // ends) refresh nothing.
  ~WindowCommands();
  WindowCommands(const WindowCommands&) = delete;
  WindowCommands& operator=(const WindowCommands&) = delete;

  void newScene();
  void openScene();
  // A file chosen in File > Recent Files: opened as Open opens the file its box returns.
  void openFile(const std::string& path);
  void loadPreset(const std::string& name);
  void saveScene();
  void construct();
  void simulate();

  void deleteCurrent();
  void addWheel();
  void deleteWheel();
  void resetLinkLength();
  void deleteMuscle();
  // Side Walls: the walls taken away or put up, one step of its own (during a run too,
  // which then goes on as a run of its own, as after Apply).
  void toggleSideWalls();

  // Undo and redo close every open gesture first; Restart Run puts the bot back where the
  // run began and goes on simulating.
  void undo();
  void redo();
  void restartRun();
  // The entries name the step they would take back or do again; Side Walls shows the
  // document's setting.
  void refreshHistoryEntries();

 private:
  // After a load or a save: the document is what the file holds.
  void fileHolds(const std::string& path);

  Context c_;
  HistoryEntries entries_;
  QMetaObject::Connection historyChanged_;
};

}  // namespace velk
