// Form1, the main window: it owns the scene, the renderer and the history, builds the
// menus from their rows, and hosts the start-up and the frame loop. The control panel and
// the binding of its events, the controls seam over its widgets, the status line, the
// menus with an owner of their own (Edit, View, the object menus, Help), the scene view's
// input, the showing of a frame, the recordings, the resume file, the window's steps of
// start-up, the full-screen switch and the message and file boxes are classes of their own.
#pragma once

#include <QMainWindow>
#include <functional>
#include <memory>
#include <string>

#include "core/controls.h"
#include "core/frame_loop.h"
#include "core/model.h"
#include "core/startup.h"
#include "editor/gestures.h"
#include "editor/scene_tools.h"
#include "files/file_commands.h"
#include "files/scene_files.h"
#include "render/renderer.h"
#include "ui/deadline_wake.h"
#include "ui/history.h"
#include "ui/resume_file.h"
#include "ui/window_commands.h"
#include "ui/window_dialogs.h"

class QAction;
class QMenu;

namespace velk {

class ControlPanel;
class CourseMenu;
class EditMenu;
class FileStatus;
class FramePresenter;
class FrozenRun;
class FullScreenSwitch;
class GlobalsDialog;
class HelpWindows;
class PanelBindings;
class RecentFiles;
class RecordingController;
class SceneInput;
class SceneStatus;
class StatusLine;
class Surface;
class TrialWatch;
class ViewMenu;
class WindowControls;
class WindowNote;
class WindowPhysics;

// Where the window finds its files.
struct Form1Paths {
  std::string dialogFolder;   // where the file boxes open when they propose no file
  std::string presetsFolder;  // the seven presets
  std::string resumeFile;     // read at start-up, written when the window closes
  std::string startFile;      // when set, opened at start-up instead of the resume file
};

class Form1 : public QMainWindow, public FrameHost {
  Q_OBJECT
 public:
  explicit Form1(Form1Paths paths);
  ~Form1() override;

  // The start-up sequence of RunStartup: status line, presets, colours, settings, view
  // and back buffer, the window shown, Construct mode, the resume file, the sliders.
  void startup();
  // Start-up, then the frame loop until the window is closed.
  void runLoop();

  Scene& scene() { return scene_; }
  Renderer& renderer() { return renderer_; }
  History& history() { return history_; }
  // The controls seam over the window's widgets. The window converts to it, so that it
  // can be handed to an operation that takes the controls.
  Controls& controls();
  operator Controls&() { return controls(); }
  // 0 when the scene was saved at close (or there was nothing to save), 1 when it was not.
  int exitCode() const { return exitCode_; }
  // Replaces the message and file boxes, so that tests can answer them.
  void setDialogs(FileDialogs* d) { dialogs_ = d ? d : &boxes_; }

  // FrameHost.
  std::uint32_t tick() override { return SteadyTick(); }
  void yield() override;
  void waitForEvents(std::uint32_t ms) override { wake_.waitForEvents(ms); }
  bool closed() override { return closed_; }
  void cycleMisc() override;
  void cyclePhysics() override;
  void cycleDisplay() override;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void buildMenus();
  // Options and View; the object menus and Mode.
  void buildOptionsAndView();
  void buildObjectAndModeMenus();
  // The message and file boxes as they are when asked for: tests replace them.
  std::function<FileDialogs&()> dialogsLater();
  // The window's commands, found when a menu entry is chosen; an entry's handler that runs
  // one of them.
  CommandsLater commandsLater();
  std::function<void()> run(void (WindowCommands::*command)());
  // The Edit menu's entries beside Undo and Redo.
  void buildEditEntries(QMenu* edit);
  // What the menu entries run: the window's commands, the frozen run and the recordings.
  void buildCommands();
  // The panel's controls and the scene view's mouse and keys bound to their operations.
  void bindControls();
  // Fits the view geometry and the back buffer to the scene view's size.
  void recomputeView();

  // After the document was replaced: the controls show it (ShowReplacedDocument), the
  // history's entries and the watched trial follow.
  void documentReplaced();

  Form1Paths paths_;
  Scene scene_;
  Renderer renderer_;
  History history_{scene_.doc, [this] { documentReplaced(); }};
  Gestures gestures_{scene_.doc, history_};
  SceneTools tools_;  // box selection and Snap to Grid around the mouse handlers
  WindowDialogs boxes_{this};
  FileDialogs* dialogs_ = &boxes_;
  DeadlineWake wake_;
  SceneFiles files_;  // the current file, and where the file boxes open
  ResumeFile resume_;

  Surface* sceneView_ = nullptr;  // Main
  std::unique_ptr<ControlPanel> panel_;
  std::unique_ptr<StatusLine> status_;
  std::unique_ptr<SceneStatus> sceneStatus_;  // what the status line says of the scene
  // The menus and entries that the window's parts are given.
  QMenu *mnusel_ = nullptr, *mnulinkthing_ = nullptr, *mnuRecent_ = nullptr;
  QAction *mnuAutoRev_ = nullptr, *mnuSideWalls_ = nullptr;
  QAction *mnuUndo_ = nullptr, *mnuRedo_ = nullptr, *mnuRestart_ = nullptr;
  QAction *mnuFreeze_ = nullptr, *mnuStep_ = nullptr, *mnuRecordRun_ = nullptr;
  std::unique_ptr<EditMenu> editMenu_;
  std::unique_ptr<CourseMenu> courseMenu_;  // Options > Add Course...
  std::unique_ptr<ViewMenu> viewMenu_;      // what is drawn, Full Screen, the camera
  std::unique_ptr<WindowControls> controls_;
  std::unique_ptr<WindowCommands> commands_;
  std::unique_ptr<WindowPhysics> physics_;  // what one step of the window is
  std::unique_ptr<FrozenRun> frozenRun_;
  std::unique_ptr<TrialWatch> watch_;  // the Evolve dialog's Watch Trial
  std::unique_ptr<FullScreenSwitch> fullScreen_;
  GlobalsDialog* globals_ = nullptr;
  std::unique_ptr<PanelBindings> panelBindings_;
  std::unique_ptr<SceneInput> sceneInput_;
  std::unique_ptr<FramePresenter> presenter_;
  std::unique_ptr<RecordingController> recording_;
  std::unique_ptr<WindowNote> note_;  // over the scene view: failures the user must see
  std::unique_ptr<FileStatus> fileStatus_;
  std::unique_ptr<RecentFiles> recent_;
  std::unique_ptr<HelpWindows> help_;

  int exitCode_ = 0;
  bool closed_ = false;
  bool unloaded_ = false;
};

}  // namespace velk
