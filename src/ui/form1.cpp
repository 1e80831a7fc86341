#include "ui/form1.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>
#include <QToolTip>
#include <QUndoStack>
#include <filesystem>

#include "core/construct.h"
#include "core/modes.h"
#include "core/physics.h"
#include "core/upkeep.h"
#include "editor/commands.h"
#include "editor/mouse.h"
#include "editor/strip_controls.h"
#include "files/sliders.h"
#include "render/icons.h"
#include "ui/client_area.h"
#include "ui/control_panel.h"
#include "ui/edit_menu.h"
#include "ui/evolve_dialog.h"
#include "ui/frame_presenter.h"
#include "ui/full_screen.h"
#include "ui/globals_dialog.h"
#include "ui/recording_controller.h"
#include "ui/shortcut_pass_through.h"
#include "ui/status_line.h"
#include "ui/surfaces.h"
#include "ui/window_controls.h"

namespace velk {
namespace {

// Merge keys of the history: consecutive steps with the same key become one.
constexpr int kSpeedMergeKey = 1;            // the speed arrows, click after click
constexpr int kTypedMergeKeyBase = 1 << 20;  // + the visit of a vertex panel box

// The name of a step that loads a file: "Load Walker", "Open my-bot".
std::string fileStepName(const char* verb, const std::string& file) {
  return std::string(verb) + " " + std::filesystem::path(file).stem().string();
}

// What the user types into a box of the vertex panel is one history step per visit of
// the box: the keystrokes of a visit merge into it. The program's own writes into the
// box (the per-frame write-back) happen outside any gesture and are no step.
class TypedEdits : public QObject {
 public:
  TypedEdits(QObject* parent, Gestures& g) : QObject(parent), gestures_(g) {}
  bool eventFilter(QObject* o, QEvent* e) override {
    switch (e->type()) {
      case QEvent::FocusIn:
        ++visit_;
        return false;
      case QEvent::KeyPress:
      case QEvent::InputMethod: {
        // The box handles the event inside the gesture. An event it leaves unaccepted goes
        // on to its parents as usual (handled a second time by the box, which ignores it
        // again).
        gestures_.begin("Edit Vertex", {.mergeKey = kTypedMergeKeyBase + visit_ % (1 << 20)});
        o->event(e);
        gestures_.end();
        return e->isAccepted();
      }
      default:
        return false;
    }
  }

 private:
  Gestures& gestures_;
  int visit_ = 0;
};

// The presets list loads a preset only when the user picks an entry from its popup (a
// click or Enter): a wheel notch or a key over the closed list would replace the scene
// unasked. The keys that open the popup or move the focus keep working.
class PopupChoiceOnly : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Wheel) return true;
    if (e->type() != QEvent::KeyPress) return false;
    const auto* k = static_cast<const QKeyEvent*>(e);
    switch (k->key()) {
      case Qt::Key_Space:
      case Qt::Key_F4:
      case Qt::Key_Return:
      case Qt::Key_Enter:
      case Qt::Key_Escape:
      case Qt::Key_Tab:
      case Qt::Key_Backtab:
        return false;
      case Qt::Key_Up:
      case Qt::Key_Down:
        return !(k->modifiers() & Qt::AltModifier);  // Alt+Down opens the popup
      default:
        return true;  // arrows, Home, End, letters: they would choose an entry
    }
  }
};

const char* sliderStepName(Slider s) {
  switch (s) {
    case Slider::Wind:
      return "Change Wind";
    case Slider::Air:
      return "Change Air Friction";
    case Slider::Gravity:
      return "Change Gravity";
  }
  return "Change Setting";
}

}  // namespace

Form1::Form1(Form1Paths paths)
    : paths_(std::move(paths)),
      resume_({.resumeFile = paths_.resumeFile,
               .startFile = paths_.startFile,
               .saveAsFolder = paths_.programFolder}) {
  setWindowTitle("Velk");
  setWindowIcon(QIcon(QPixmap::fromImage(AppIcon(64))));
  // A compact sans serif at 11 pixels, so that the captions fit their fixed boxes.
  QFont f("Liberation Sans");
  f.setStyleHint(QFont::SansSerif);
  f.setPixelSize(11);
  setFont(f);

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

  panel_ = std::make_unique<ControlPanel>(client);
  buildMenus();
  panel_->addFocusSink();
  status_ = std::make_unique<StatusLine>(panel_->statusLabel(), [this] { return tick(); });
  controls_ = std::make_unique<WindowControls>(
      this, *panel_, *status_, WindowControls::Menus{mnusel_, mnulinkthing_, mnuAutoRev_},
      renderer_);
  fullScreen_ = std::make_unique<FullScreenSwitch>(this, sceneView_, *panel_, fs_,
                                                   [this] { recomputeView(); });
  globals_ = new GlobalsDialog(this, scene_.doc, *controls_);
  globals_->setGestures(&gestures_);
  bindEvents();
  presenter_ = std::make_unique<FramePresenter>(sceneView_, panel_->strip(), renderer_);
  recording_ = std::make_unique<RecordingController>(
      mnuRecordRun_,
      RecordingController::Context{.scene = scene_,
                                   .renderer = renderer_,
                                   .status = *status_,
                                   .dialogs = [this]() -> FileDialogs& { return *dialogs_; },
                                   .folder = paths_.programFolder});
  connect(&history_.stack(), &QUndoStack::indexChanged, this, [this] { refreshHistoryActions(); });
  refreshHistoryActions();
}

Form1::~Form1() = default;

Controls& Form1::controls() { return *controls_; }

// ---- menus ------------------------------------------------------------------------

void Form1::buildMenus() {
  auto menu = [this](const char* title, const char* name) {
    QMenu* m = menuBar()->addMenu(title);
    m->setObjectName(name);
    return m;
  };
  // An entry added to its menu; checked: -1 for none, else the check mark's first state.
  auto entry = [](QMenu* m, const char* name, const char* caption, const char* key = nullptr,
                  int checked = -1) {
    QAction* a = m->addAction(caption);
    a->setObjectName(name);
    if (key) a->setShortcut(QKeySequence(key));
    if (checked >= 0) {
      a->setCheckable(true);
      a->setChecked(checked == 1);
    }
    return a;
  };
  const auto triggered = &QAction::triggered;

  QMenu* file = menu("&File", "mnufile");
  connect(entry(file, "mnuNew", "&New", "Ctrl+N"), triggered, this, &Form1::newScene);
  connect(entry(file, "mnuOpen", "&Open...", "Ctrl+O"), triggered, this, &Form1::openScene);
  connect(entry(file, "mnuSave", "&Save", "Ctrl+S"), triggered, this, &Form1::saveScene);
  connect(entry(file, "mnuSaveAs", "Save &As...", "Ctrl+A"), triggered, this, &Form1::saveScene);
  connect(entry(file, "mnuExportPicture", "Export &Picture..."), triggered, this,
          [this] { ExportViewPicture(renderer_.Buffer, *dialogs_, paths_.programFolder); });
  mnuRecordRun_ = entry(file, "mnuRecordRun", "&Record Run...", nullptr, 0);
  connect(mnuRecordRun_, triggered, this, [this] { recording_->toggle(); });
  file->addSeparator()->setObjectName("mnudash");
  connect(entry(file, "mnuExit", "E&xit"), triggered, this, &QWidget::close);

  QMenu* edit = menu("&Edit", "mnuEdit");
  mnuUndo_ = entry(edit, "mnuUndo", "&Undo", "Ctrl+Z");
  connect(mnuUndo_, triggered, this, &Form1::undo);
  mnuRedo_ = entry(edit, "mnuRedo", "&Redo");
  mnuRedo_->setShortcuts({QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")});
  connect(mnuRedo_, triggered, this, &Form1::redo);
  editMenu_ = std::make_unique<EditMenu>(
      edit, EditMenu::Context{.scene = scene_,
                              .gestures = gestures_,
                              .tools = tools_,
                              .controls = [this]() -> Controls& { return *controls_; },
                              .dialogs = [this]() -> FileDialogs& { return *dialogs_; },
                              .viewHeight = [this] { return float(sceneView_->height()); }});

  QMenu* options = menu("&Options", "mnuOpt");
  connect(entry(options, "mnuglobal", "Set Global Variables", "Ctrl+G"), triggered, this,
          &Form1::showGlobals);
  mnuAutoRev_ = entry(options, "mnuAutoRev", "Auto Reverse", nullptr, 1);  // read by the physics
  // The muscle search over a copy of the scene; Apply refreshes the window as an undo does.
  connect(entry(options, "mnuEvolve", "Evolve Muscles..."), triggered, this, [this] {
    ShowEvolveDialog(this, scene_.doc, gestures_, [this] { documentReplaced(); });
  });

  QMenu* view = menu("&View", "mnuView");
  connect(entry(view, "mnuVert", "&Vertices", nullptr, 1), &QAction::toggled, this,
          [this](bool on) { view_.vertices = on; });
  connect(entry(view, "mnuLink", "&Links", nullptr, 1), &QAction::toggled, this,
          [this](bool on) { view_.links = on; });
  connect(entry(view, "mnuhandl", "&Link Handles", nullptr, 0), &QAction::toggled, this,
          [this](bool on) { view_.handles = on; });
  view->addSeparator()->setObjectName("line2");
  fs_ = entry(view, "fs", "Full Screen", "F11", 0);
  connect(fs_, triggered, this, [this] { fullScreen_->toggle(); });
  view->addSeparator()->setObjectName("line3");
  // Construct mode only: new and dragged vertices land on the grid's points.
  connect(entry(view, "mnuSnap", "Snap to &Grid", nullptr, 0), &QAction::toggled, this,
          [this](bool on) { tools_.grid = on ? kGridSpacing : 0.0f; });

  mnusel_ = menu("Vertex", "mnusel");
  connect(entry(mnusel_, "mnuVertexDelete", "Delete Vertex"), triggered, this,
          &Form1::deleteCurrent);
  mnusel_->addSeparator()->setObjectName("mnudash2");
  connect(entry(mnusel_, "mnuVertexAddwheel", "Add Wheel...", "Ctrl+W"), triggered, this,
          &Form1::addWheel);
  connect(entry(mnusel_, "mnuVertexDeleteWheel", "Delete Wheel"), triggered, this, [this] {
    gestures_.run("Delete Wheel", [this] { DeleteWheelCommand(scene_.doc, scene_.interaction); });
  });

  mnulinkthing_ = menu("Link", "mnulinkthing");
  connect(entry(mnulinkthing_, "mnuLinkDelete", "Delete Link                Del"), triggered, this,
          &Form1::deleteCurrent);
  mnulinkthing_->addSeparator()->setObjectName("mnudash1");
  connect(entry(mnulinkthing_, "mnuLinkLengthReset", "Reset Link Length"), triggered, this, [this] {
    gestures_.run("Reset Link Length",
                  [this] { ResetLinkLengthCommand(scene_.doc, scene_.interaction); });
  });
  connect(entry(mnulinkthing_, "mnuDeleteMuscle", "Delete Muscle"), triggered, this, [this] {
    gestures_.run("Delete Muscle", [this] { DeleteMuscleCommand(scene_.doc, scene_.interaction); });
  });

  QMenu* mode = menu("&Mode", "mnuMode");
  connect(entry(mode, "mnuConstruct", "Construct", "F2"), triggered, this, &Form1::construct);
  connect(entry(mode, "mnuSimulate", "Simulate", "F3"), triggered, this, &Form1::simulate);
  mode->addSeparator()->setObjectName("mnudash3");
  mnuRestart_ = entry(mode, "mnuRestart", "&Restart Run", "Ctrl+R");
  connect(mnuRestart_, triggered, this, &Form1::restartRun);
  mode->addSeparator()->setObjectName("mnudash4");
  mnuFreeze_ = entry(mode, "mnuFreeze", "&Freeze", "F7", 0);
  connect(mnuFreeze_, &QAction::toggled, this, &Form1::setFrozen);
  mnuStep_ = entry(mode, "mnuStep", "&Step", "F8");
  mnuStep_->setEnabled(false);  // only while a frozen run is on
  connect(mnuStep_, triggered, this, &Form1::stepFrozen);

  // The object menus show only while there is a current vertex or link.
  mnusel_->menuAction()->setVisible(false);
  mnulinkthing_->menuAction()->setVisible(false);
}

// ---- control events ---------------------------------------------------------------

void Form1::bindEvents() {
  const ControlPanel& p = *panel_;
  auto* pass = new ShortcutPassThrough(this);
  auto* typed = new TypedEdits(this, gestures_);
  for (Field f : {Field::X, Field::Y, Field::Radius}) {
    p.field(f)->installEventFilter(pass);
    p.field(f)->installEventFilter(typed);
  }
  auto on = [this](auto* sender, auto signal, auto fn) { connect(sender, signal, this, fn); };

  // Files and presets; a toolbar button hands the focus back to the focus sink.
  on(p.picture(Tool::New), &QToolButton::clicked, [this] { newScene(); });
  on(p.picture(Tool::Open), &QToolButton::clicked, [this] {
    openScene();
    controls_->focusDummy();
  });
  on(p.picture(Tool::Save), &QToolButton::clicked, [this] {
    saveScene();
    controls_->focusDummy();
  });
  p.presets()->installEventFilter(new PopupChoiceOnly(this));
  on(p.presets(), &QComboBox::activated,
     [this](int index) { loadPreset(panel_->presets()->itemText(index).toStdString()); });

  // Modes.
  on(p.picture(Tool::Construct), &QToolButton::clicked, [this] { construct(); });
  on(p.picture(Tool::Simulate), &QToolButton::clicked, [this] { simulate(); });

  // Object commands and the vertex panel's text boxes.
  on(p.picture(Tool::Delete), &QToolButton::clicked, [this] { deleteCurrent(); });
  on(p.picture(Tool::AddWheel), &QToolButton::clicked, [this] {
    addWheel();
    controls_->focusDummy();
  });
  on(p.button(ControlPanel::Button::ResetLinks), &QPushButton::clicked, [this] {
    gestures_.run("Reset Links", [this] { ResetLinksCommand(scene_.doc, *controls_); });
  });
  for (Field f : {Field::X, Field::Y, Field::Radius}) {
    on(p.field(f), &QLineEdit::textChanged, [this, f](const QString& t) {
      FieldChanged(scene_.doc, scene_.interaction, f, t.toStdString());
    });
  }

  // Settings.
  on(p.picture(Tool::Globals), &QToolButton::clicked, [this] {
    controls_->focusDummy();
    showGlobals();
  });
  for (Slider which : {Slider::Wind, Slider::Air, Slider::Gravity}) {
    QSlider* widget = p.slider(which);
    // Clicks, scrolls, keys and drags all change the value; each runs the handler.
    // A drag of the thumb is one step from press to release, any other change one step.
    on(widget, &QSlider::valueChanged, [this, which, widget] {
      gestures_.run(sliderStepName(which), [&] { SliderHandler(which, scene_.doc, *controls_); });
      if (widget->isSliderDown()) controls_->showSliderTip(which);
    });
    on(widget, &QSlider::sliderPressed, [this, which] {
      gestures_.begin(sliderStepName(which));
      controls_->showSliderTip(which);
    });
    on(widget, &QSlider::sliderReleased, [this] {
      gestures_.end();
      QToolTip::hideText();
    });
  }

  // The muscle cycle.
  on(p.button(ControlPanel::Button::Pause), &QPushButton::clicked,
     [this] { PauseCommand(scene_.interaction, *controls_); });
  on(p.button(ControlPanel::Button::Reverse), &QPushButton::clicked, [this] {
    gestures_.run("Reverse Muscles", [this] { ReverseCommand(scene_.doc, *controls_); });
  });
  on(p.speedArrow(true), &QToolButton::clicked, [this] {
    gestures_.run("Change Muscle Speed", [this] { SpeedUpCommand(scene_.doc, *controls_); },
                  {.mergeKey = kSpeedMergeKey});
  });
  on(p.speedArrow(false), &QToolButton::clicked, [this] {
    gestures_.run("Change Muscle Speed", [this] { SpeedDownCommand(scene_.doc, *controls_); },
                  {.mergeKey = kSpeedMergeKey});
  });

  // The scene view and the strip: from a press to its release is one gesture, named by
  // what it did (a click adds a vertex or a link, a drag moves a vertex).
  sceneView_->onMouse = [this](Surface::MouseKind kind, int button, int shift, float x, float y) {
    const float h = static_cast<float>(sceneView_->height());
    const MouseEvent event{.button = button, .shift = shift, .x = x, .y = y};
    switch (kind) {
      case Surface::MouseKind::Down:
        if (!mouseGesture_) gestures_.begin();
        mouseGesture_ = true;
        if (SceneMouseDown(scene_, tools_, event, h)) QApplication::beep();
        break;
      case Surface::MouseKind::Move:
        SceneMouseMove(scene_, tools_, event, h);
        break;
      case Surface::MouseKind::Up:
        SceneMouseUp(scene_, tools_, event);
        if (mouseGesture_) gestures_.end();
        mouseGesture_ = false;
        editMenu_->refresh();  // a click or a box may have changed the selection
        break;
    }
  };
  sceneView_->onKey = [this](int key, int /*shift*/) {
    gestures_.run("Delete", [&] { Main_KeyDown(scene_, *controls_, key); });
  };
  // The Edit menu's keys, the arrows, Escape and Space where the window keeps the focus.
  editMenu_->attachKeys(sceneView_);
  editMenu_->attachKeys(p.focusSink());
  p.strip()->onMouse = [this](Surface::MouseKind kind, int button, int, float x, float y) {
    if (kind == Surface::MouseKind::Up) {
      if (stripGesture_) gestures_.end();
      stripGesture_ = false;
      return;
    }
    if (kind == Surface::MouseKind::Down && !stripGesture_) {
      gestures_.begin("Shape Muscle");
      stripGesture_ = true;
    }
    StripMouse(scene_.doc, scene_.interaction, button, x, y);
  };
}

// Loads are steps of their own: during a run they end it (when they change anything).
void Form1::newScene() {
  gestures_.run("New Scene", [this] { NewCommand(scene_, *controls_, *dialogs_); },
                {.ownStep = true});
}

void Form1::openScene() {
  gestures_.begin("Open", {.ownStep = true});
  const std::string file = OpenCommand(scene_, *controls_, *dialogs_, paths_.programFolder);
  if (!file.empty()) gestures_.rename(fileStepName("Open", file));
  gestures_.end();
}

void Form1::loadPreset(const std::string& name) {
  gestures_.run(fileStepName("Load", name),
                [&] { PresetChosen(scene_, *controls_, *dialogs_, paths_.presetsFolder, name); },
                {.ownStep = true});
}

void Form1::saveScene() {
  if (SaveAsCommand(scene_.doc, *dialogs_, paths_.programFolder)) history_.stack().setClean();
}

// The user's switch to Simulate mode starts a run, the switch back ends it: the whole
// run is one step. Each switch also writes the resume file when the document changed.
void Form1::construct() {
  gestures_.run("Construct Mode", [this] { EnterConstructMode(scene_, *controls_); });
  gestures_.endRun();
  refreshHistoryActions();
  resume_.saveAtModeSwitch(scene_.doc);
}

void Form1::simulate() {
  gestures_.beginRun();
  EnterSimulateMode(scene_, *controls_);
  refreshHistoryActions();
  resume_.saveAtModeSwitch(scene_.doc);
}

void Form1::deleteCurrent() {
  gestures_.run("Delete", [this] { DeleteCommand(scene_.doc, scene_.interaction, *controls_); });
}
void Form1::addWheel() {
  gestures_.run("Add Wheel", [this] { AddWheelCommand(scene_.doc, scene_.interaction); });
}
void Form1::showGlobals() { globals_->showDialog(); }

// ---- history ----------------------------------------------------------------------

void Form1::undo() {
  gestures_.closeAll();  // a run or a drag in progress is a step first
  history_.stack().undo();
  refreshHistoryActions();
}

void Form1::redo() {
  gestures_.closeAll();
  history_.stack().redo();
  refreshHistoryActions();
}

void Form1::restartRun() {
  if (!gestures_.inRun() || scene_.doc.EditMode != SimulateMode) return;
  scene_.doc = gestures_.runStart();
  scene_.doc.EditMode = SimulateMode;
  documentReplaced();
}

void Form1::setFrozen(bool frozen) {
  frozen_ = frozen;
  if (mnuFreeze_->isChecked() != frozen) mnuFreeze_->setChecked(frozen);
  refreshRunActions();
}

void Form1::stepFrozen() {
  if (!frozen_ || scene_.doc.EditMode != SimulateMode) return;
  // Within a run, which it belongs to.
  gestures_.run("Step", [this] { physicsStep(); });
  refreshRunActions();
}

void Form1::refreshRunActions() {
  mnuStep_->setEnabled(frozen_ && scene_.doc.EditMode == SimulateMode);
  status_->setMark(StatusMark::Frozen, frozen_);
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
  refreshHistoryActions();
}

void Form1::refreshHistoryActions() {
  // "&" in a file's name is no mnemonic.
  auto caption = [](const char* verb, QString step) {
    step.replace("&", "&&");
    return step.isEmpty() ? QString(verb) : QString(verb) + " " + step;
  };
  const QUndoStack& stack = history_.stack();
  // While a run goes on, it is the step Undo would take back.
  const bool run = gestures_.inRun();
  mnuUndo_->setText(caption("&Undo", run ? QString(kRunStepName) : stack.undoText()));
  mnuUndo_->setEnabled(run || stack.canUndo());
  mnuRedo_->setText(caption("&Redo", run ? QString() : stack.redoText()));
  mnuRedo_->setEnabled(!run && stack.canRedo());
  mnuRestart_->setEnabled(run && scene_.doc.EditMode == SimulateMode);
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

void Form1::loadResumeFile() { resume_.load(scene_, *controls_); }
void Form1::setSlidersFromSettings() { SetSlidersFromSettings(scene_.doc, *controls_); }

void Form1::recomputeView() {
  SetViewGeometry(scene_.view, sceneView_->width(), sceneView_->height());
  sizeBuffer(scene_.view.ViewWidth, scene_.view.ViewHeight);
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
  recording_->followMode();
  Cycle_Misc(scene_, *controls_);
  resume_.saveIfDue(tick(), scene_.doc);
  status_->expire();
  refreshHistoryActions();
  refreshRunActions();
  editMenu_->refresh();
}

void Form1::cyclePhysics() {
  if (!frozen_) physicsStep();
}

void Form1::physicsStep() {
  if (Cycle_Physics(scene_.doc,
                    WindowInputs(scene_.interaction, scene_.view, controls_->ceilingEnabled(),
                                 controls_->autoReverse())))
    controls_->setSpeedLabel(SpeedLabelText(scene_.doc.settings.MuscleSpeed));
}

void Form1::cycleDisplay() {
  fullScreen_->check();
  UpdateLinkHandles(scene_.doc, scene_.handles);
  renderer_.drawScene(scene_, view_, [this] { yield(); });
  presenter_->present(scene_, tools_);
  recording_->offer(renderer_.Buffer);
  resume_.showStartupErrors(*dialogs_);
}

}  // namespace velk
