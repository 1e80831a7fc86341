#include "ui/form1.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QMenuBar>
#include <QRadioButton>

#include "core/construct.h"
#include "core/modes.h"
#include "core/upkeep.h"
#include "files/sliders.h"
#include "render/icons.h"
#include "ui/camera_input.h"
#include "ui/client_area.h"
#include "ui/control_panel.h"
#include "ui/edit_menu.h"
#include "ui/evolve_dialog.h"
#include "ui/file_status.h"
#include "ui/frame_presenter.h"
#include "ui/frozen_run.h"
#include "ui/full_screen.h"
#include "ui/globals_dialog.h"
#include "ui/help_windows.h"
#include "ui/menu_table.h"
#include "ui/panel_bindings.h"
#include "ui/recent_files.h"
#include "ui/recording_controller.h"
#include "ui/scene_input.h"
#include "ui/scene_status.h"
#include "ui/status_line.h"
#include "ui/surfaces.h"
#include "ui/trial_watch.h"
#include "ui/window_commands.h"
#include "ui/window_controls.h"
#include "ui/window_note.h"
#include "ui/window_physics.h"

namespace velk {

Form1::Form1(Form1Paths paths)
    : paths_(std::move(paths)),
      files_(paths_.dialogFolder, paths_.presetsFolder),
      resume_({.resumeFile = paths_.resumeFile, .startFile = paths_.startFile}, files_) {
  setWindowTitle("Velk");
  setWindowIcon(QIcon(QPixmap::fromImage(AppIcon(64))));
  // A compact sans serif at 11 pixels, so that the captions fit their fixed boxes.
  QFont f("Liberation Sans");
  f.setStyleHint(QFont::SansSerif);
  f.setPixelSize(11);
  setFont(f);

  panel_ = std::make_unique<ControlPanel>(buildClientArea());
  note_ = std::make_unique<WindowNote>(sceneView_);
  resume_.setNotes(note_.get());
  buildMenus();
  buildHelpMenu();  // last on the menu bar
  panel_->addFocusSink();
  status_ = std::make_unique<StatusLine>(panel_->statusLabel(), [this] { return tick(); });
  fileStatus_ = std::make_unique<FileStatus>(this, *status_, history_.stack(), files_);
  recent_ = std::make_unique<RecentFiles>(
      mnuRecent_, [this](const std::string& file) { commands_->openFile(file); });
  files_.setListener([this](const std::string& file) {
    if (!file.empty()) recent_->add(file);
    fileStatus_->currentChanged();
  });
  controls_ = std::make_unique<WindowControls>(
      this, *panel_, *status_, WindowControls::Menus{mnusel_, mnulinkthing_, mnuAutoRev_},
      renderer_);
  sceneStatus_ = std::make_unique<SceneStatus>(scene_, *status_, *controls_, panel_->strip());
  fullScreen_ = std::make_unique<FullScreenSwitch>(this, sceneView_, *panel_, fs_,
                                                   [this] { recomputeView(); });
  globals_ = new GlobalsDialog(this, scene_.doc, *controls_);
  globals_->setGestures(&gestures_);
  buildCommands();
  bindControls();
  presenter_ = std::make_unique<FramePresenter>(sceneView_, panel_->strip(), renderer_);
  commands_->refreshHistoryEntries();
}

Form1::~Form1() = default;

Controls& Form1::controls() { return *controls_; }

QWidget* Form1::buildClientArea() {
  auto* client = new QWidget(this);
  client->setAutoFillBackground(true);
  QPalette pal = client->palette();
  pal.setColor(QPalette::Window, kLightGrey);
  client->setPalette(pal);
  client->setFixedSize(kClientWidth, kClientHeight);
  setCentralWidget(client);

  sceneView_ = new Surface(client, 0);
  sceneView_->setObjectName("Main");
  sceneView_->setGeometry(0, 0, kClientWidth, kMainHeight);
  sceneView_->resizeImage(kClientWidth, kMainHeight);
  // The scene view takes the keyboard focus when clicked, so that Delete reaches it.
  sceneView_->setFocusPolicy(Qt::ClickFocus);
  return client;
}

// ---- menus ------------------------------------------------------------------------

void Form1::buildMenus() {
  QMenuBar* bar = menuBar();
  // clang-format off
  AddMenu(bar, this, "&File", "mnufile", {
      Command("mnuNew", "&New", "Ctrl+N", run(&WindowCommands::newScene)),
      Command("mnuOpen", "&Open...", "Ctrl+O", run(&WindowCommands::openScene)),
      Command("mnuSave", "&Save", "Ctrl+S", run(&WindowCommands::saveScene)),
      Command("mnuSaveAs", "Save &As...", "Ctrl+A", run(&WindowCommands::saveScene)),
      Command("mnuExportPicture", "Export &Picture...", nullptr,
              [this] { ExportViewPicture(renderer_.Buffer, *dialogs_, files_); }),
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
  buildOptionsAndView();
  buildObjectAndModeMenus();
}

std::function<void()> Form1::run(void (WindowCommands::*command)()) {
  // The commands are made after the menus: found when the entry is chosen.
  return [this, command] { (commands_.get()->*command)(); };
}

void Form1::buildOptionsAndView() {
  QMenuBar* bar = menuBar();
  // clang-format off
  AddMenu(bar, this, "&Options", "mnuOpt", {
      Command("mnuglobal", "Set Global Variables", "Ctrl+G", [this] { globals_->showDialog(); }),
      Toggle("mnuAutoRev", "Auto Reverse", nullptr, true, {}, &mnuAutoRev_),  // read by the physics
      // The muscle search over a copy of the scene; Apply refreshes the window as an undo does.
      Command("mnuEvolve", "Evolve Muscles...", nullptr, [this] {
        ShowEvolveDialog(this, scene_.doc, gestures_, [this] { documentReplaced(); },
                         [this](const TrialSetup& setup, double best) {
                           watch_->start(setup, best);
                         });
      }),
      // The document's setting, one step of the history; the mark follows the document.
      Marked("mnuSideWalls", "Side &Walls", nullptr, run(&WindowCommands::toggleSideWalls),
             &mnuSideWalls_)});

  AddMenu(bar, this, "&View", "mnuView", {
      Toggle("mnuVert", "&Vertices", nullptr, true, [this](bool on) { view_.vertices = on; }),
      Toggle("mnuLink", "&Links", nullptr, true, [this](bool on) { view_.links = on; }),
      Toggle("mnuhandl", "&Link Handles", nullptr, false, [this](bool on) { view_.handles = on; }),
      Separator("line2"),
      Marked("fs", "Full Screen", "F11", [this] { fullScreen_->toggle(); }, &fs_),
      Separator("line3"),
      // Construct mode only: new and dragged vertices land on the grid's points.
      Toggle("mnuSnap", "Snap to &Grid", nullptr, false,
             [this](bool on) { tools_.grid = on ? kGridSpacing : 0.0f; }),
      Separator("line4"),
      // The camera: view state, never a step of the history.
      Toggle("mnuFollowBot", "&Follow Bot", "F6", false,
             [this](bool on) { physics_->setFollow(on); }, &mnuFollowBot_),
      Command("mnuZoomIn", "Zoom &In", "Ctrl+=; Ctrl++", [this] { camera_->zoomIn(); }),
      Command("mnuZoomOut", "Zoom &Out", "Ctrl+-", [this] { camera_->zoomOut(); }),
      Command("mnuZoomHome", "&Actual Size", "Ctrl+0", [this] { camera_->home(); })});
  // clang-format on
  mnuSideWalls_->setChecked(true);  // a new scene stands between walls
}

void Form1::buildObjectAndModeMenus() {
  QMenuBar* bar = menuBar();
  using C = WindowCommands;
  // clang-format off
  mnusel_ = AddMenu(bar, this, "Vertex", "mnusel", {
      Command("mnuVertexDelete", "Delete Vertex", nullptr, run(&C::deleteCurrent)),
      Separator("mnudash2"),
      Command("mnuVertexAddwheel", "Add Wheel...", "Ctrl+W", run(&C::addWheel)),
      Command("mnuVertexDeleteWheel", "Delete Wheel", nullptr, run(&C::deleteWheel))});

  mnulinkthing_ = AddMenu(bar, this, "Link", "mnulinkthing", {
      Command("mnuLinkDelete", "Delete Link                Del", nullptr, run(&C::deleteCurrent)),
      Separator("mnudash1"),
      Command("mnuLinkLengthReset", "Reset Link Length", nullptr, run(&C::resetLinkLength)),
      Command("mnuDeleteMuscle", "Delete Muscle", nullptr, run(&C::deleteMuscle))});

  AddMenu(bar, this, "&Mode", "mnuMode", {
      Command("mnuConstruct", "Construct", "F2", run(&C::construct)),
      Command("mnuSimulate", "Simulate", "F3", run(&C::simulate)),
      Separator("mnudash3"),
      Command("mnuRestart", "&Restart Run", "Ctrl+R", run(&C::restartRun), &mnuRestart_),
      Separator("mnudash4"),
      Toggle("mnuFreeze", "&Freeze", "F7", false, [this](bool on) { frozenRun_->setFrozen(on); },
             &mnuFreeze_),
      // A step the watched trial does not take: the watch ends first.
      Command("mnuStep", "&Step", "F8", [this] {
        if (frozenRun_->frozen()) watch_->interrupt("Step was chosen");
        frozenRun_->step();
      }, &mnuStep_)});
  // clang-format on
  mnuStep_->setEnabled(false);  // only while a frozen run is on

  // The object menus show only while there is a current vertex or link.
  mnusel_->menuAction()->setVisible(false);
  mnulinkthing_->menuAction()->setVisible(false);
}

void Form1::buildEditEntries(QMenu* edit) {
  editMenu_ = std::make_unique<EditMenu>(
      edit, EditMenu::Context{.scene = scene_,
                              .gestures = gestures_,
                              .tools = tools_,
                              .controls = [this]() -> Controls& { return *controls_; },
                              .dialogs = [this]() -> FileDialogs& { return *dialogs_; },
                              .viewHeight = [this] { return float(sceneView_->height()); }});
}

void Form1::buildHelpMenu() {
  // Undo and Redo name the step they take: the shortcuts list names them by their verb.
  mnuUndo_->setIconText("Undo");
  mnuRedo_->setIconText("Redo");
  // Its windows are made when first chosen.
  help_ = std::make_unique<HelpWindows>(this);
  // clang-format off
  AddMenu(menuBar(), this, "&Help", "mnuHelp", {
      Command("mnuShortcuts", "&Keyboard Shortcuts", nullptr, [this] { help_->showShortcuts(); }),
      Command("mnuGettingStarted", "&Getting Started", "F1",
              [this] { help_->showGettingStarted(); }),
      Separator("mnuHelpDash"),
      Command("mnuAbout", "&About Velk", nullptr, [this] { help_->showAbout(); })});
  // clang-format on
}

void Form1::buildCommands() {
  commands_ = std::make_unique<WindowCommands>(
      this,
      WindowCommands::Context{.scene = scene_,
                              .gestures = gestures_,
                              .history = history_,
                              .controls = *controls_,
                              .resume = resume_,
                              .notes = *note_,
                              .dialogs = [this]() -> FileDialogs& { return *dialogs_; },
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
                          .followBot = mnuFollowBot_,
                          .simulate = [this] { commands_->simulate(); },
                          .replaced = [this] { documentReplaced(); }});
  recording_ = std::make_unique<RecordingController>(
      mnuRecordRun_,
      RecordingController::Context{.scene = scene_,
                                   .renderer = renderer_,
                                   .status = *status_,
                                   .dialogs = [this]() -> FileDialogs& { return *dialogs_; },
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
  camera_ = std::make_unique<CameraInput>(scene_.view);
  sceneInput_ = std::make_unique<SceneInput>(
      SceneInput::Context{scene_, tools_, gestures_, *controls_, *editMenu_, *camera_}, sceneView_,
      panel_->strip(), panel_->focusSink());
}

void Form1::documentReplaced() {
  KeepInteractionValid(scene_);
  ShowModeControls(scene_, *controls_, scene_.doc.EditMode);
  controls_->setSpeedLabel(SpeedLabelText(scene_.doc.settings.MuscleSpeed));
  // The sliders show the settings; the settings keep their bits whatever the sliders hold.
  const PhysicsSettings settings = scene_.doc.settings;
  SetSlidersFromSettings(scene_.doc, *controls_);
  scene_.doc.settings = settings;
  UpdateLinkHandles(scene_.doc, scene_.handles);
  commands_->refreshHistoryEntries();
  watch_->sceneReplaced();
}

// ---- start-up, frame loop and shutdown -------------------------------------------

void Form1::startup() { RunStartup(scene_, *controls_, *this); }

void Form1::runLoop() {
  startup();
  FrameLoop loop(scene_, *this, kSimulateDelay);
  loop.run();
}

void Form1::addPreset(std::string_view name) { panel_->presets()->addItem(qs(name)); }
double Form1::mainWidth() const { return sceneView_->width(); }
double Form1::mainHeight() const { return sceneView_->height(); }

void Form1::sizeBuffer(int width, int height) {
  renderer_.resizeBuffer(width, height);
  sceneView_->resizeImage(width, height);
}

void Form1::showWindow() {
  show();
  FixWindowSize(this);
}

void Form1::setBufferBackground(Rgb) {
  // The renderer clears Buffer to the scene's GroundColour at the start of every frame.
}

void Form1::loadResumeFile() {
  resume_.load(scene_, *controls_);
  if (resume_.startFileLoaded()) files_.setCurrent(paths_.startFile);
}
void Form1::setSlidersFromSettings() { SetSlidersFromSettings(scene_.doc, *controls_); }

void Form1::recomputeView() {
  SetViewGeometry(scene_.view, sceneView_->width(), sceneView_->height());
  sizeBuffer(scene_.view.ViewWidth, scene_.view.ViewHeight);
  note_->fit();
}

void Form1::closeEvent(QCloseEvent* e) {
  // A window closed during start-up, before the resume file was read, holds nothing
  // to save: writing then would replace the last scene with an empty one.
  if (!unloaded_ && resume_.read()) {
    unloaded_ = true;
    gestures_.closeAll();
    recording_->stop();  // a recording in progress is finished, not lost
    if (!resume_.saveAtClose(scene_.doc, *dialogs_)) exitCode_ = 1;
    globals_->close();
  }
  closed_ = true;
  e->accept();
}

std::uint32_t Form1::tick() { return SteadyTick(); }
void Form1::yield() { QCoreApplication::processEvents(QEventLoop::AllEvents); }
void Form1::waitForEvents(std::uint32_t ms) { wake_.waitForEvents(ms); }

void Form1::cycleMisc() {
  watch_->check();
  recording_->followMode();
  Cycle_Misc(scene_, *controls_);
  sceneStatus_->follow();
  resume_.saveIfDue(tick(), scene_.doc);
  status_->expire();
  commands_->refreshHistoryEntries();
  frozenRun_->refresh();
  editMenu_->refresh();
}

void Form1::cyclePhysics() { frozenRun_->physicsFrame(); }

void Form1::cycleDisplay() {
  fullScreen_->check();
  UpdateLinkHandles(scene_.doc, scene_.handles);
  renderer_.drawScene(scene_, view_, [this] { yield(); });
  presenter_->present(scene_, tools_);
  recording_->offer(renderer_.Buffer);
  resume_.showStartupErrors(*dialogs_);
}

}  // namespace velk
