/*
 * Builds the main window out of its menus, panel and helper objects, passes the menu choices on to
 * them, and does the work of each frame and of closing. The helpers share one scene, one set of
 * gestures and the controls, mostly by reference, so the order in which they are made matters.
 * Menus come first, because later objects take their entries; handlers that need a later object
 * look it up when they run. In a frame, cycleMisc does the upkeep, cyclePhysics moves the run and
 * cycleDisplay draws it.
 */
#include "ui/form1.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QMenuBar>
#include <QRadioButton>

#include "core/upkeep.h"
#include "files/replaced_document.h"
#include "render/icons.h"
#include "ui/client_area.h"
#include "ui/control_panel.h"
#include "ui/course_menu.h"
#include "ui/edit_menu.h"
#include "ui/evolve_dialog_loader.h"
#include "ui/file_status.h"
#include "ui/frame_presenter.h"
#include "ui/frozen_run.h"
#include "ui/full_screen.h"
#include "ui/globals_dialog.h"
#include "ui/help_windows.h"
#include "ui/menu_table.h"
#include "ui/object_menus.h"
#include "ui/panel_bindings.h"
#include "ui/recent_files.h"
#include "ui/recording_controller.h"
#include "ui/scene_input.h"
#include "ui/scene_status.h"
#include "ui/status_line.h"
#include "ui/surfaces.h"
#include "ui/trial_watch.h"
#include "ui/view_menu.h"
#include "ui/window_commands.h"
#include "ui/window_controls.h"
#include "ui/window_note.h"
#include "ui/window_physics.h"
#include "ui/window_startup.h"

namespace velk {

Form1::Form1(Form1Paths paths)
    : paths_(std::move(paths)),
      files_(paths_.dialogFolder, paths_.presetsFolder),
      resume_({.resumeFile = paths_.resumeFile, .startFile = paths_.startFile}, files_) {
  setWindowTitle("Velk");
  setWindowIcon(QIcon(QPixmap::fromImage(AppIcon(64))));
  setFont(WindowFont());

  const ClientArea client = BuildClientArea(this);
  sceneView_ = client.sceneView;
  panel_ = std::make_unique<ControlPanel>(client.widget);
  note_ = std::make_unique<WindowNote>(sceneView_);
  resume_.setNotes(note_.get());
  // Must come before the objects below that take menu entries: RecentFiles needs mnuRecent_,
  // WindowControls needs mnusel_, mnulinkthing_ and mnuAutoRev_, and FullScreenSwitch needs the
  // entry of viewMenu_.
  buildMenus();
  help_ = std::make_unique<HelpWindows>(this);  // last on the menu bar
  panel_->addFocusSink();
  status_ = std::make_unique<StatusLine>(panel_->statusLabel(), [this] { return tick(); });
  // commands_ is still null here, as buildCommands runs further down; the lambda reads it only
  // when a file is chosen.
  recent_ = std::make_unique<RecentFiles>(
      mnuRecent_, files_, [this](const std::string& file) { commands_->openFile(file); });
  fileStatus_ = std::make_unique<FileStatus>(this, *status_, history_.stack(), files_);
  controls_ = std::make_unique<WindowControls>(
      this, *panel_, *status_, WindowControls::Menus{mnusel_, mnulinkthing_, mnuAutoRev_},
      renderer_);
  sceneStatus_ = std::make_unique<SceneStatus>(scene_, *status_, *controls_, panel_->strip());
  fullScreen_ = std::make_unique<FullScreenSwitch>(
      this, sceneView_, *panel_, viewMenu_->fullScreenEntry(), [this] { recomputeView(); });
  globals_ = new GlobalsDialog(this, scene_.doc, *controls_);
  globals_->setGestures(&gestures_);
  // Needs controls_, note_, status_ and the menu entries made above, and must itself precede
  // bindControls, which dereferences commands_.
  buildCommands();
  bindControls();
  presenter_ = std::make_unique<FramePresenter>(sceneView_, panel_->strip(), renderer_);
}

// Defined here, where the includes above give the full types that the unique_ptr members delete.
Form1::~Form1() = default;

Controls& Form1::controls() { return *controls_; }

// ---- menus ------------------------------------------------------------------------

void Form1::buildMenus() {
  // The handlers below capture this and not the helper objects, since commands_ and recording_ do
  // not exist yet. Entries that are needed later are stored through the pointers at the end of
  // their rows, which buildCommands and the constructor then read.
  QMenuBar* bar = menuBar();
  // clang-format off
  AddMenu(bar, this, "&File", "mnufile", {
      Command("mnuNew", "&New", "Ctrl+N", run(&WindowCommands::newScene)),
      Command("mnuOpen", "&Open...", "Ctrl+O", run(&WindowCommands::openScene)),
      Command("mnuSave", "&Save", "Ctrl+S", run(&WindowCommands::saveScene)),
      Command("mnuSaveAs", "Save &As...", "Ctrl+A", run(&WindowCommands::saveScene)),
      Command("mnuExportPicture", "Export &Picture...", nullptr,
              [this] { recording_->exportPicture(); }),
      Marked("mnuRecordRun", "&Record Run...", nullptr, [this] { recording_->toggle(); },
             &mnuRecordRun_),
      Separator("mnudash5"),
      Submenu("mnuRecent", "Recent &Files", &mnuRecent_),
      Separator("mnudash"),
      Command("mnuExit", "E&xit", nullptr, [this] { close(); })});

  QMenu* edit = AddMenu(bar, this, "&Edit", "mnuEdit", {
      Command("mnuUndo", "&Undo", "Ctrl+Z", run(&WindowCommands::undo), &mnuUndo_),
      Command("mnuRedo", "&Redo", "Ctrl+Shift+Z; Ctrl+Y", run(&WindowCommands::redo), &mnuRedo_)});
  // clang-format on
  buildEditEntries(edit);
  // The order of these calls is the order of the menus on the bar.
  buildOptionsAndView();
  buildObjectAndModeMenus();
}

std::function<FileDialogs&()> Form1::dialogsLater() {
  // The pointer is read at each call, not when the function is made, so the function can be handed
  // out while dialogs_ is still null. It must be set by the time the function is first called.
  return [this]() -> FileDialogs& { return *dialogs_; };
}

CommandsLater Form1::commandsLater() {
  // Serves the menus, which are built before buildCommands makes commands_.
  return [this]() -> WindowCommands& { return *commands_; };
}

std::function<void()> Form1::run(void (WindowCommands::*command)()) {
  // The command is bound to the getter and not to an object: run(&WindowCommands::undo) is called
  // while the Edit menu is built, when there is no WindowCommands to bind to.
  return RunCommand(commandsLater(), command);
}

void Form1::buildOptionsAndView() {
  QMenuBar* bar = menuBar();
  // clang-format off
  QMenu* options = AddMenu(bar, this, "&Options", "mnuOpt", {
      Command("mnuglobal", "Set Global Variables", "Ctrl+G", [this] { globals_->showDialog(); }),
      Toggle("mnuAutoRev", "Auto Reverse", nullptr, true, {}, &mnuAutoRev_),  // read by the physics
      // The search of the muscles or the body over a copy of the scene; Apply refreshes the
      // window as an undo does.
      Command("mnuEvolve", "Evolve...", nullptr, [this] {
        // The first choice loads the dialog's module. If that fails, the reason is shown through
        // dialogs_ and the null result is ignored here; no entry is kept, so the next choice tries
        // to load it again.
        OpenEvolveDialog({this, scene_.doc, gestures_, [this] { documentReplaced(); },
                          [this](const Document& start, const TrialSetup& setup, double best) {
                            // The dialog hands over a start document, a trial setup and a best
                            // score, and the watch takes them from there; watch_ is made after
                            // this menu but before it can be used.
                            watch_->start(start, setup, best);
                          }},
                         *dialogs_);
      }),
      // The document's setting, one step of the history; the mark follows the document.
      Marked("mnuSideWalls", "Side &Walls", nullptr, run(&WindowCommands::toggleSideWalls),
             &mnuSideWalls_)});
  // clang-format on
  courseMenu_ = std::make_unique<CourseMenu>(
      options, CourseMenu::Context{this, scene_.doc, gestures_, dialogsLater(),
                                   [this] { documentReplaced(); }});
  // The menu and the full-screen switch need each other: the switch takes this menu's entry in its
  // constructor, so the menu is made first and finds fullScreen_ through the lambda. physics_ is
  // looked up late in the same way.
  viewMenu_ = std::make_unique<ViewMenu>(
      bar, ViewMenu::Context{.view = scene_.view,
                             .tools = tools_,
                             .fullScreen = [this] { fullScreen_->toggle(); },
                             .followBot = [this](bool on) { physics_->setFollow(on); }});
}

void Form1::buildObjectAndModeMenus() {
  QMenuBar* bar = menuBar();
  const ObjectMenus objects = AddObjectMenus(bar, this, commandsLater());
  mnusel_ = objects.vertex;
  mnulinkthing_ = objects.link;
  using C = WindowCommands;
  // clang-format off
  AddMenu(bar, this, "&Mode", "mnuMode", {
      Command("mnuConstruct", "Construct", "F2", run(&C::construct)),
      Command("mnuSimulate", "Simulate", "F3", run(&C::simulate)),
      Separator("mnudash3"),
      Command("mnuRestart", "&Restart Run", "Ctrl+R", run(&C::restartRun), &mnuRestart_),
      Separator("mnudash4"),
      Toggle("mnuFreeze", "&Freeze", "F7", false, [this](bool on) { frozenRun_->setFrozen(on); },
             &mnuFreeze_),
      // A step the watched trial does not take: the watch ends first.
      Command("mnuStep", "&Step", "F8", [this] { watch_->stepFrozenRun(); }, &mnuStep_)});
  // clang-format on
}

void Form1::buildEditEntries(QMenu* edit) {
  // Made before controls_ and dialogs_, so it gets functions that fetch them. The view's height is
  // a function too, because it changes with a full-screen switch.
  editMenu_ = std::make_unique<EditMenu>(
      edit, EditMenu::Context{.scene = scene_,
                              .gestures = gestures_,
                              .tools = tools_,
                              .controls = [this]() -> Controls& { return *controls_; },
                              .dialogs = dialogsLater(),
                              .viewHeight = [this] { return float(sceneView_->height()); }});
}

void Form1::buildCommands() {
  // Each object is made after those it takes by reference: FrozenRun needs physics_, and
  // TrialWatch needs both of them. The callbacks may point the other way: documentReplaced uses
  // watch_, which does not exist yet at this point, so no command may replace the document before
  // this method has ended.
  commands_ = std::make_unique<WindowCommands>(
      this,
      WindowCommands::Context{.scene = scene_,
                              .gestures = gestures_,
                              .history = history_,
                              .controls = *controls_,
                              .resume = resume_,
                              .notes = *note_,
                              .dialogs = dialogsLater(),
                              .files = files_,
                              .presetsFolder = paths_.presetsFolder,
                              .replaced = [this] { documentReplaced(); }},
      WindowCommands::HistoryEntries{mnuUndo_, mnuRedo_, mnuRestart_, mnuSideWalls_});
  physics_ = std::make_unique<WindowPhysics>(scene_, *controls_);
  frozenRun_ = std::make_unique<FrozenRun>(scene_, gestures_, *physics_, *status_,
                                           FrozenRun::Entries{mnuFreeze_, mnuStep_});
  watch_ = std::make_unique<TrialWatch>(
      TrialWatch::Context{.scene = scene_,
                          .gestures = gestures_,
                          .physics = *physics_,
                          .frozen = *frozenRun_,
                          .status = *status_,
                          .controls = *controls_,
                          .autoReverse = mnuAutoRev_,
                          .ceiling = panel_->ceiling(),
                          .followBot = viewMenu_->followBotEntry(),
                          .simulate = [this] { commands_->simulate(); },
                          .replaced = [this] { documentReplaced(); }});
  recording_ = std::make_unique<RecordingController>(
      mnuRecordRun_, RecordingController::Context{.scene = scene_,
                                                  .renderer = renderer_,
                                                  .status = *status_,
                                                  .dialogs = dialogsLater(),
                                                  .files = files_});
}

void Form1::bindControls() {
  panelBindings_ = std::make_unique<PanelBindings>(
      PanelBindings::Context{.window = this,
                             .panel = *panel_,
                             .scene = scene_,
                             .gestures = gestures_,
                             .controls = *controls_,
                             .commands = *commands_,
                             .showGlobals = [this] { globals_->showDialog(); }});
  // The Mode menu is found by the name given to it in buildObjectAndModeMenus, so the two strings
  // must stay the same; findChild returns null when no menu has that name.
  sceneInput_ = std::make_unique<SceneInput>(
      SceneInput::Context{scene_, tools_, gestures_, *controls_, *editMenu_, viewMenu_->camera(),
                          findChild<QMenu*>("mnuMode")},
      sceneView_, panel_->strip(), panel_->focusSink());
}

void Form1::documentReplaced() {
  // The common end of a replacement of the scene's contents: the Evolve dialog, the course menu,
  // the commands and the trial watch get this method as a callback. The controls are brought in
  // line with the new document first, and the watch is told last.
  ShowReplacedDocument(scene_, *controls_);
  commands_->refreshHistoryEntries();
  watch_->sceneReplaced();
}

// ---- start-up, frame loop and shutdown -------------------------------------------

void Form1::startup() {
  WindowStartup host({.window = this,
                      .presets = panel_->presets(),
                      .sceneView = sceneView_,
                      .presenter = *presenter_,
                      .resume = resume_,
                      .scene = scene_,
                      .controls = *controls_});
  RunStartup(scene_, *controls_, host);
}

void Form1::runLoop() {
  // Start-up is complete before the first frame. The loop then gets this window as its host, whose
  // cycle methods and yield do the work of a frame.
  startup();
  FrameLoop loop(scene_, *this, kSimulateDelay);
  loop.run();
}

void Form1::recomputeView() {
  // The geometry comes first, since the picture takes the ViewWidth and ViewHeight it computes;
  // presenter_ then gives the renderer's buffer and the view's image that same size. presenter_ is
  // made last in the constructor, so this must not be called earlier.
  SetViewGeometry(scene_.view, sceneView_->width(), sceneView_->height());
  presenter_->resize(scene_.view.ViewWidth, scene_.view.ViewHeight);
  note_->fit();
}

void Form1::closeEvent(QCloseEvent* e) {
  // A window closed during start-up, before the resume file was read, holds nothing
  // to save: writing then would replace the last scene with an empty one.
  if (!unloaded_ && resume_.read()) {
    // Set before the work below, so that another close event, during a message box for example,
    // does not save a second time.
    unloaded_ = true;
    // Gestures are closed before the save, so that the file holds the document as they leave it.
    gestures_.closeAll();
    recording_->stop();  // a recording in progress is finished, not lost
    // A failed save does not keep the window open; it is passed on as exit code 1.
    if (!resume_.saveAtClose(scene_.doc, *dialogs_)) exitCode_ = 1;
    globals_->close();
  }
  closed_ = true;
  e->accept();
}

// Handles the waiting events, user input included. Since cycleDisplay passes this to drawScene, a
// menu command or closeEvent can run in the middle of a drawing.
void Form1::yield() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void Form1::cycleMisc() {
  // The watch is checked before the upkeep and the status, so that these see the state it leaves.
  watch_->check();
  recording_->followMode();
  Cycle_Misc(scene_, *controls_);
  sceneStatus_->follow();
  resume_.saveIfDue(tick(), scene_.doc);
  status_->expire();
  // The menu entries are brought up to date in each frame, so code that changes the mode or the
  // history need not tell them. Step, for example, goes grey in the first frame after Simulate
  // mode is left.
  commands_->refreshHistoryEntries();
  frozenRun_->refresh();
  editMenu_->refresh();
}

// Goes through frozenRun_, which leaves out the step while the run is frozen; upkeep and drawing
// go on, so the window stays usable.
void Form1::cyclePhysics() { frozenRun_->physicsFrame(); }

void Form1::cycleDisplay() {
  // Comes before the drawing because it can switch the layout and, through recomputeView, resize
  // the buffer that drawScene fills.
  fullScreen_->check();
  UpdateLinkHandles(scene_.doc, scene_.handles);
  renderer_.drawScene(scene_, viewMenu_->options(), [this] { yield(); });
  presenter_->present(scene_, tools_);
  // The renderer's own picture is offered, not the one on the screen: the presenter draws the
  // grid, the box and the selection over a copy, so a recording has none of them.
  recording_->offer(renderer_.Buffer);
  // Comes after present, so that a message about start-up appears over a window that already shows
  // a picture.
  resume_.showStartupErrors(*dialogs_);
}

}  // namespace velk
