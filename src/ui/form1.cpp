#include "ui/form1.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>
#include <QToolTip>
#include <chrono>
#include <cstdio>

#include "core/physics.h"
#include "core/upkeep.h"
#include "editor/commands.h"
#include "core/modes.h"
#include "editor/mouse.h"
#include "editor/strip_controls.h"
#include "files/scene_reader.h"
#include "files/scene_writer.h"
#include "files/sliders.h"
#include "render/icons.h"
#include "ui/globals_dialog.h"
#include "ui/surfaces.h"

namespace velk {
namespace {

constexpr int kClientWidth = 640;
constexpr int kClientHeight = 473;
constexpr int kMainHeight = 341;
const QColor kLightGrey(192, 192, 192);

QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

QIcon pictureIcon(Tool t, PictureState normal, bool withDisabled) {
  QIcon icon(QPixmap::fromImage(ToolPicture(t, normal)));
  if (withDisabled)
    icon.addPixmap(QPixmap::fromImage(ToolPicture(t, PictureState::Disabled)), QIcon::Disabled);
  return icon;
}

QToolButton* pictureButton(QWidget* parent, const char* name, int x, const char* text, Tool t,
                           bool withDisabled) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setGeometry(x, 2, 24, 24);
  b->setIconSize(QSize(24, 24));
  b->setIcon(pictureIcon(t, PictureState::Normal, withDisabled));
  b->setToolTip(text);
  b->setAutoRaise(true);
  b->setFocusPolicy(Qt::TabFocus);
  b->setStyleSheet("QToolButton { border: none; padding: 0px; margin: 0px; }");
  return b;
}

QLabel* label(QWidget* parent, const char* name, const char* text, QRect r,
              Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  l->setGeometry(r);
  l->setAlignment(align);
  return l;
}

// Keeps the window's menu shortcuts working while a text box has the focus, where a
// text box would otherwise take Ctrl+A and the like for itself.
class ShortcutPassThrough : public QObject {
 public:
  explicit ShortcutPassThrough(QObject* parent) : QObject(parent) {}
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::ShortcutOverride) {
      auto* k = static_cast<QKeyEvent*>(e);
      if (k->modifiers() == Qt::ControlModifier &&
          (k->key() == Qt::Key_A || k->key() == Qt::Key_N || k->key() == Qt::Key_O ||
           k->key() == Qt::Key_S || k->key() == Qt::Key_G || k->key() == Qt::Key_W)) {
        e->ignore();
        return true;
      }
    }
    return QObject::eventFilter(o, e);
  }
};

}  // namespace

Form1::Form1(Form1Paths paths) : paths_(std::move(paths)) {
  setWindowTitle("Velk");
  setWindowIcon(QIcon(QPixmap::fromImage(AppIcon(64))));
  // A compact sans serif at 11 pixels, so that the captions fit their fixed boxes.
  QFont f("Liberation Sans");
  f.setStyleHint(QFont::SansSerif);
  f.setPixelSize(11);
  setFont(f);

  central_ = new QWidget(this);
  central_->setAutoFillBackground(true);
  QPalette pal = central_->palette();
  pal.setColor(QPalette::Window, kLightGrey);
  central_->setPalette(pal);
  central_->setFixedSize(kClientWidth, kClientHeight);
  setCentralWidget(central_);

  Main = new Surface(central_, 0);
  Main->setObjectName("Main");
  Main->setGeometry(0, 0, kClientWidth, kMainHeight);
  Main->resizeImage(kClientWidth, kMainHeight);
  // The scene view takes the keyboard focus when clicked, so that Delete reaches it.
  Main->setFocusPolicy(Qt::ClickFocus);

  buildControlPanel();
  buildMenus();

  focusdummy = new QRadioButton("Option1", central_);
  focusdummy->setObjectName("focusdummy");
  focusdummy->setGeometry(-56, 272, 50, 17);
  focusdummy->setFocusPolicy(Qt::StrongFocus);

  Globals = new GlobalsDialog(this, scene_, *this);
  bindEvents();
}

Form1::~Form1() = default;

void Form1::buildControlPanel() {
  Frame_ControlPanel = new QWidget(central_);
  Frame_ControlPanel->setObjectName("Frame_ControlPanel");
  Frame_ControlPanel->setGeometry(2, 344, 635, 127);
  QWidget* p = Frame_ControlPanel;

  btnNew = pictureButton(p, "btnNew", 2, "New Bot", Tool::New, false);
  btnOpen = pictureButton(p, "btnOpen", 26, "Load Bot", Tool::Open, false);
  btnSave = pictureButton(p, "btnSave", 50, "Save Bot", Tool::Save, false);
  BTNpicCon = pictureButton(p, "BTNpicCon", 82, "Construct Mode (F2)", Tool::Construct, false);
  BTNpicSim = pictureButton(p, "BTNpicSim", 106, "Simulate Mode (F3)", Tool::Simulate, false);
  btnAddwheel =
      pictureButton(p, "btnAddwheel", 138, "Add Wheel to Vertex (Ctrl+W)", Tool::AddWheel, true);
  btnDelete =
      pictureButton(p, "btnDelete", 162, "Delete Current Vertex or Link", Tool::Delete, true);
  BTNGlobals = pictureButton(p, "BTNGlobals", 194, "Change Global Variables", Tool::Globals, false);

  btnResetLinks = new QPushButton("Reset Links", p);
  btnResetLinks->setObjectName("btnResetLinks");
  btnResetLinks->setGeometry(226, 2, 77, 24);
  btnResetLinks->setToolTip("Default Links to their current length");

  Label8 = label(p, "Label8", "Gravity", {10, 30, 41, 13}, Qt::AlignHCenter | Qt::AlignTop);
  Label8->setAttribute(Qt::WA_TranslucentBackground);
  Slider3 = new QSlider(Qt::Vertical, p);
  Slider3->setObjectName("Slider3");
  Slider3->setGeometry(18, 44, 25, 63);
  Slider3->setRange(sliderRange(Slider::Gravity).min, sliderRange(Slider::Gravity).max);
  Slider3->setInvertedAppearance(true);  // -100 at the top end
  Slider3->setInvertedControls(true);
  Label6 = label(p, "Label6", "Wind", {72, 30, 107, 17}, Qt::AlignHCenter | Qt::AlignTop);
  Slider1 = new QSlider(Qt::Horizontal, p);
  Slider1->setObjectName("Slider1");
  Slider1->setGeometry(64, 42, 121, 17);
  Slider1->setRange(sliderRange(Slider::Wind).min, sliderRange(Slider::Wind).max);
  Label7 = label(p, "Label7", "Air Friction", {72, 60, 107, 17}, Qt::AlignHCenter | Qt::AlignTop);
  Slider2 = new QSlider(Qt::Horizontal, p);
  Slider2->setObjectName("Slider2");
  Slider2->setGeometry(64, 72, 121, 17);
  Slider2->setRange(sliderRange(Slider::Air).min, sliderRange(Slider::Air).max);
  for (QSlider* s : {Slider1, Slider2, Slider3}) s->setFocusPolicy(Qt::ClickFocus);

  CHKTop = new QCheckBox("Ceiling Enabled", p);
  CHKTop->setObjectName("CHKTop");
  CHKTop->setGeometry(78, 90, 103, 13);
  CHKTop->setChecked(true);
  CHKTop->setAutoFillBackground(true);
  CHKTop->setStyleSheet("QCheckBox { spacing: 3px; }");
  QPalette cp = CHKTop->palette();
  cp.setColor(QPalette::Window, kLightGrey);
  CHKTop->setPalette(cp);

  Combo1 = new QComboBox(p);
  Combo1->setObjectName("Combo1");
  Combo1->setGeometry(196, 42, 105, 21);
  Combo1->setPlaceholderText(qs(kPresetsPrompt));
  Combo1->setCurrentIndex(-1);

  // Beneath the two panels: shows only while neither is visible.
  Label4 = label(p, "Label4", "No Selection", {334, 30, 57, 35}, Qt::AlignHCenter | Qt::AlignTop);
  Label4->setWordWrap(true);

  VBOX = new QGroupBox("Vertex 0", p);
  VBOX->setObjectName("VBOX");
  VBOX->setGeometry(316, 2, 89, 99);
  auto textBox = [this](const char* name, QRect r) {
    auto* e = new QLineEdit("0", VBOX);
    e->setObjectName(name);
    e->setGeometry(r);
    e->setTextMargins(0, 0, 0, 0);
    e->setStyleSheet("QLineEdit { padding: 0px; }");
    return e;
  };
  Label1 = label(VBOX, "Label1", "X", {6, 24, 11, 15});
  txtX = textBox("txtX", {18, 24, 27, 17});
  Label2 = label(VBOX, "Label2", "Y", {6, 42, 11, 15});
  txtY = textBox("txtY", {18, 40, 27, 15});
  Label3 = label(VBOX, "Label3", "Radius", {26, 60, 33, 13});
  INDrad = textBox("INDrad", {26, 74, 35, 17});

  LBOX = new QGroupBox("Link 0", p);
  LBOX->setObjectName("LBOX");
  LBOX->setGeometry(316, 2, 89, 99);
  // The panels are opaque: "No Selection" beneath them shows only while both are hidden.
  for (QGroupBox* box : {VBOX, LBOX}) {
    box->setAutoFillBackground(true);
    QPalette bp = box->palette();
    bp.setColor(QPalette::Window, kLightGrey);
    box->setPalette(bp);
  }
  Label5 = label(LBOX, "Label5", "Length", {28, 30, 33, 13});
  INDlen = label(LBOX, "INDlen", "0", {9, 44, 71, 13}, Qt::AlignHCenter | Qt::AlignTop);

  Frame2 = new QGroupBox("Muscle Simulation", p);
  Frame2->setObjectName("Frame2");
  Frame2->setGeometry(408, 2, 223, 99);
  cycleview = new Surface(Frame2, 1);
  cycleview->setObjectName("cycleview");
  cycleview->setGeometry(12, 22, 200, 40);
  cycleview->resizeImage(198, 38);
  INDspd = label(Frame2, "INDspd", "Spd: 3", {10, 70, 45, 13}, Qt::AlignHCenter | Qt::AlignTop);
  INDspd->setAttribute(Qt::WA_TranslucentBackground);
  UpDown1 = new QWidget(Frame2);
  UpDown1->setObjectName("UpDown1");
  UpDown1->setGeometry(62, 68, 39, 16);
  UpDown1Down = new QToolButton(UpDown1);
  UpDown1Down->setObjectName("UpDown1Down");
  UpDown1Down->setArrowType(Qt::LeftArrow);
  UpDown1Down->setGeometry(0, 0, 19, 16);
  UpDown1Up = new QToolButton(UpDown1);
  UpDown1Up->setObjectName("UpDown1Up");
  UpDown1Up->setArrowType(Qt::RightArrow);
  UpDown1Up->setGeometry(20, 0, 19, 16);
  for (QToolButton* b : {UpDown1Down, UpDown1Up}) b->setFocusPolicy(Qt::NoFocus);
  btnPause = new QPushButton("Pause", Frame2);
  btnPause->setObjectName("btnPause");
  btnPause->setGeometry(112, 66, 49, 19);
  btnRevers = new QPushButton("Reverse", Frame2);
  btnRevers->setObjectName("btnRevers");
  btnRevers->setGeometry(162, 66, 49, 19);

  ModeIND = label(p, "ModeIND", "", {0, 108, 635, 19}, Qt::AlignLeft | Qt::AlignVCenter);
  ModeIND->setStyleSheet("QLabel { background: black; color: white; border: 1px solid #808080; }");
}

void Form1::buildMenus() {
  auto entry = [this](QMenu* m, const char* name, const char* caption, const char* key = nullptr,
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
  QMenuBar* bar = menuBar();
  mnufile = bar->addMenu("&File");
  mnufile->setObjectName("mnufile");
  mnuNew = entry(mnufile, "mnuNew", "&New", "Ctrl+N");
  mnuOpen = entry(mnufile, "mnuOpen", "&Open...", "Ctrl+O");
  mnuSave = entry(mnufile, "mnuSave", "&Save", "Ctrl+S");
  mnuSaveAs = entry(mnufile, "mnuSaveAs", "Save &As...", "Ctrl+A");
  mnufile->addSeparator()->setObjectName("mnudash");
  mnuExit = entry(mnufile, "mnuExit", "E&xit");

  mnuOpt = bar->addMenu("&Options");
  mnuOpt->setObjectName("mnuOpt");
  mnuglobal = entry(mnuOpt, "mnuglobal", "Set Global Variables", "Ctrl+G");
  mnuAutoRev = entry(mnuOpt, "mnuAutoRev", "Auto Reverse", nullptr, 1);

  mnuView = bar->addMenu("&View");
  mnuView->setObjectName("mnuView");
  mnuVert = entry(mnuView, "mnuVert", "&Vertices", nullptr, 1);
  mnuLink = entry(mnuView, "mnuLink", "&Links", nullptr, 1);
  mnuhandl = entry(mnuView, "mnuhandl", "&Link Handles", nullptr, 0);
  mnuView->addSeparator()->setObjectName("line2");
  fs = entry(mnuView, "fs", "Full Screen", "F11", 0);

  mnusel = bar->addMenu("Vertex");
  mnusel->setObjectName("mnusel");
  mnuVertexDelete = entry(mnusel, "mnuVertexDelete", "Delete Vertex");
  mnusel->addSeparator()->setObjectName("mnudash2");
  mnuVertexAddwheel = entry(mnusel, "mnuVertexAddwheel", "Add Wheel...", "Ctrl+W");
  mnuVertexDeleteWheel = entry(mnusel, "mnuVertexDeleteWheel", "Delete Wheel");

  mnulinkthing = bar->addMenu("Link");
  mnulinkthing->setObjectName("mnulinkthing");
  mnuLinkDelete = entry(mnulinkthing, "mnuLinkDelete", "Delete Link                Del");
  mnulinkthing->addSeparator()->setObjectName("mnudash1");
  mnuLinkLengthReset = entry(mnulinkthing, "mnuLinkLengthReset", "Reset Link Length");
  mnuDeleteMuscle = entry(mnulinkthing, "mnuDeleteMuscle", "Delete Muscle");

  mnuMode = bar->addMenu("&Mode");
  mnuMode->setObjectName("mnuMode");
  mnuConstruct = entry(mnuMode, "mnuConstruct", "Construct", "F2");
  mnuSimulate = entry(mnuMode, "mnuSimulate", "Simulate", "F3");

  mnusel->menuAction()->setVisible(false);
  mnulinkthing->menuAction()->setVisible(false);
}

void Form1::bindEvents() {
  auto* pass = new ShortcutPassThrough(this);
  for (QLineEdit* e : {txtX, txtY, INDrad}) e->installEventFilter(pass);

  auto on = [this](auto* sender, auto signal, auto fn) { connect(sender, signal, this, fn); };
  // File commands.
  auto newScene = [this] { NewCommand(scene_, *this, *dialogs_); };
  auto open = [this] { OpenCommand(scene_, *this, *dialogs_, paths_.programFolder); };
  auto save = [this] { SaveAsCommand(scene_, *dialogs_, paths_.programFolder); };
  on(mnuNew, &QAction::triggered, newScene);
  on(btnNew, &QToolButton::clicked, newScene);
  on(mnuOpen, &QAction::triggered, open);
  on(btnOpen, &QToolButton::clicked, [this, open] {
    open();
    focusDummy();
  });
  on(mnuSave, &QAction::triggered, save);
  on(mnuSaveAs, &QAction::triggered, save);
  on(btnSave, &QToolButton::clicked, [this, save] {
    save();
    focusDummy();
  });
  on(mnuExit, &QAction::triggered, [this] { close(); });
  on(Combo1, &QComboBox::activated, [this](int index) {
    PresetChosen(scene_, *this, *dialogs_, paths_.presetsFolder,
                 Combo1->itemText(index).toStdString());
  });

  // Modes.
  auto construct = [this] { EnterConstructMode(scene_, *this); };
  auto simulate = [this] { EnterSimulateMode(scene_, *this); };
  on(BTNpicCon, &QToolButton::clicked, construct);
  on(mnuConstruct, &QAction::triggered, construct);
  on(BTNpicSim, &QToolButton::clicked, simulate);
  on(mnuSimulate, &QAction::triggered, simulate);

  // Object commands.
  auto del = [this] { DeleteCommand(scene_, *this); };
  on(btnDelete, &QToolButton::clicked, del);
  on(mnuVertexDelete, &QAction::triggered, del);
  on(mnuLinkDelete, &QAction::triggered, del);
  on(btnAddwheel, &QToolButton::clicked, [this] {
    AddWheelCommand(scene_);
    focusDummy();
  });
  on(mnuVertexAddwheel, &QAction::triggered, [this] { AddWheelCommand(scene_); });
  on(mnuVertexDeleteWheel, &QAction::triggered, [this] { DeleteWheelCommand(scene_); });
  on(mnuDeleteMuscle, &QAction::triggered, [this] { DeleteMuscleCommand(scene_, scene_); });
  on(mnuLinkLengthReset, &QAction::triggered, [this] { ResetLinkLengthCommand(scene_, scene_); });
  on(btnResetLinks, &QPushButton::clicked, [this] { ResetLinksCommand(scene_, *this); });
  for (Field f : {Field::X, Field::Y, Field::Radius})
    on(field(f), &QLineEdit::textChanged,
       [this, f](const QString& t) { FieldChanged(scene_, scene_, f, t.toStdString()); });

  // Settings.
  on(BTNGlobals, &QToolButton::clicked, [this] {
    focusDummy();
    Globals->showDialog();
  });
  on(mnuglobal, &QAction::triggered, [this] { Globals->showDialog(); });
  const std::array<std::pair<QSlider*, Slider>, 3> sliders = {
      {{Slider1, Slider::Wind}, {Slider2, Slider::Air}, {Slider3, Slider::Gravity}}};
  for (auto [widget, which] : sliders) {
    // Clicks, scrolls, keys and drags all change the value; each runs the handler.
    on(widget, &QSlider::valueChanged, [this, which = which] {
      SliderHandler(which, scene_, *this);
      if (slider(which)->isSliderDown()) showSliderTip(which);
    });
    on(widget, &QSlider::sliderPressed, [this, which = which] { showSliderTip(which); });
    on(widget, &QSlider::sliderReleased, [] { QToolTip::hideText(); });
  }

  // Muscle strip and cycle.
  on(btnPause, &QPushButton::clicked, [this] { PauseCommand(scene_, *this); });
  on(btnRevers, &QPushButton::clicked, [this] { ReverseCommand(scene_, *this); });
  on(UpDown1Up, &QToolButton::clicked, [this] { SpeedUpCommand(scene_, *this); });
  on(UpDown1Down, &QToolButton::clicked, [this] { SpeedDownCommand(scene_, *this); });
  on(fs, &QAction::triggered, [this] { toggleFullScreen(); });
  on(mnuVert, &QAction::toggled, [this](bool on) { view_.vertices = on; });
  on(mnuLink, &QAction::toggled, [this](bool on) { view_.links = on; });
  on(mnuhandl, &QAction::toggled, [this](bool on) { view_.handles = on; });

  // The scene view and the strip.
  Main->onMouse = [this](Surface::MouseKind kind, int button, int shift, float x, float y) {
    const float h = static_cast<float>(Main->height());
    switch (kind) {
      case Surface::MouseKind::Down:
        Main_MouseDown(scene_, *this, button, shift, x, y, h);
        break;
      case Surface::MouseKind::Move:
        Main_MouseMove(scene_, button, shift, x, y, h);
        break;
      case Surface::MouseKind::Up:
        Main_MouseUp(scene_, button, shift, x, y);
        break;
    }
  };
  Main->onKey = [this](int key, int shift) { Main_KeyDown(scene_, *this, key, shift); };
  cycleview->onMouse = [this](Surface::MouseKind kind, int button, int, float x, float y) {
    if (kind != Surface::MouseKind::Up) StripMouse(scene_, button, x, y);
  };
}

void Form1::showSliderTip(Slider s) {
  QSlider* w = slider(s);
  // Beside the thumb: the thumb's share of the groove along the slider's axis.
  const double t = (w->value() - w->minimum()) / double(std::max(1, w->maximum() - w->minimum()));
  QPoint at = w->orientation() == Qt::Horizontal
                  ? QPoint(static_cast<int>(t * w->width()), -24)
                  : QPoint(w->width() + 4, static_cast<int>(t * w->height()));
  QToolTip::showText(w->mapToGlobal(at), qs(sliderTips_[static_cast<int>(s)]), w);
}

// ---- start-up, frame loop and shutdown -------------------------------------------

void Form1::startup() { RunStartup(scene_, *this, *this); }

void Form1::runLoop() {
  startup();
  FrameLoop loop(scene_, *this, kSimulateDelay);
  loop.run();
}

void Form1::addPreset(std::string_view name) { Combo1->addItem(qs(name)); }
double Form1::mainWidth() const { return Main->width(); }
double Form1::mainHeight() const { return Main->height(); }

void Form1::sizeBuffer(int width, int height) {
  renderer_.resizeBuffer(width, height);
  Main->resizeImage(width, height);
}

void Form1::showWindow() {
  show();
  fixWindowSize();
}

void Form1::setBufferBackground(Rgb) {
  // The renderer clears Buffer to the scene's GroundColour at the start of every frame.
}

void Form1::loadResumeFile() {
  resumeRead_ = true;
  if (!paths_.startFile.empty()) {
    std::string error;
    if (!CanReadFile(paths_.startFile, &error)) {
      dialogs_->reportError(kOpenTitle, error);
      return;
    }
    File_Read(scene_, *this, paths_.startFile, &error);
    return;
  }
  std::string error;
  if (File_Read(scene_, *this, paths_.resumeFile, &error) == ReadStatus::Unreadable)
    std::fprintf(stderr, "velk: %s\n", error.c_str());
}

void Form1::setSlidersFromSettings() { SetSlidersFromSettings(scene_, *this); }

void Form1::closeEvent(QCloseEvent* e) {
  // A window closed during start-up, before the resume file was read, holds nothing
  // to save: writing then would replace the last scene with an empty one.
  if (!unloaded_ && resumeRead_) {
    unloaded_ = true;
    std::string error;
    if (!paths_.resumeFile.empty() && !File_Save(scene_, paths_.resumeFile, &error))
      std::fprintf(stderr, "velk: the scene could not be saved: %s\n", error.c_str());
    Globals->close();
  }
  closed_ = true;
  e->accept();
}

std::uint32_t Form1::tick() {
  using namespace std::chrono;
  // Milliseconds of a steady clock, truncated to 32 bits: the counter wraps.
  const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms));
}

void Form1::yield() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void Form1::waitForEvents(std::uint32_t ms) {
  // Blocks in the event queue until an event or the deadline: the moment the tick
  // counter reaches its present value plus ms, on the millisecond boundary itself.
  // A timer of whole milliseconds started now would wake up to a millisecond late,
  // and the lateness would add up from frame to frame.
  using namespace std::chrono;
  const auto now = steady_clock::now().time_since_epoch();
  const auto deadline = floor<milliseconds>(now) + milliseconds(ms);
  if (!wake_.armAt(deadline)) return;
  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  wake_.disarm();
}

void Form1::cycleMisc() { Cycle_Misc(scene_, *this); }

void Form1::cyclePhysics() {
  if (Cycle_Physics(scene_, WindowInputs(scene_, ceilingEnabled(), autoReverse())))
    setSpeedLabel(SpeedLabelText(scene_.settings.MuscleSpeed));
}

void Form1::cycleDisplay() {
  windowStateCheck();
  UpdateLinkHandles(scene_);
  renderer_.drawScene(scene_, view_, [this] { yield(); });
  const bool sceneChanged = Main->copyFrom(renderer_.Buffer);
  renderer_.finishStrip(scene_);
  const bool stripChanged = cycleview->copyFrom(renderer_.CycleBuffer);
  // The screen already shows an unchanged picture; the window system's own exposes
  // repaint the surfaces whenever it needs them.
  if (sceneChanged) Main->update();
  if (stripChanged) cycleview->update();
}

// ---- full-screen layout -----------------------------------------------------------

void Form1::recomputeView() {
  SetViewGeometry(scene_, Main->width(), Main->height());
  sizeBuffer(scene_.ViewWidth, scene_.ViewHeight);
}

void Form1::fitMainToWindow() { Main->setGeometry(0, 0, central_->width(), central_->height()); }

void Form1::fixWindowSize() {
  // The client area is fixed: the window takes the size that holds it and the menu bar.
  adjustSize();
  setFixedSize(size());
}

void Form1::toggleFullScreen() {
  // The entry's own toggle is undone: the layout switch sets the check mark itself.
  const bool wasOn = !fs->isChecked();
  fs->setChecked(wasOn);
  if (wasOn)
    leaveFullScreen();
  else
    enterFullScreen();
}

void Form1::enterFullScreen() {
  // The window system's full-screen state is the window maximised without its border
  // and title bar: one request does both, with no need to rebuild the window's frame.
  for (QWidget* w : {static_cast<QWidget*>(this), central_}) {
    w->setMinimumSize(0, 0);
    w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
  showFullScreen();
  fitMainToWindow();
  ModeIND->hide();
  recomputeView();
  fs->setChecked(true);
  CHKTop->hide();
  Frame_ControlPanel->hide();
  awaiting_ = isMaximizedOrFull() ? Awaiting::Nothing : Awaiting::Maximized;
}

void Form1::leaveFullScreen() {
  showNormal();
  central_->setFixedSize(kClientWidth, kClientHeight);
  Main->setGeometry(0, 0, kClientWidth, kMainHeight);
  ModeIND->show();
  recomputeView();
  fs->setChecked(false);
  CHKTop->show();
  Frame_ControlPanel->show();
  fixWindowSize();
  awaiting_ = isMaximizedOrFull() ? Awaiting::Normal : Awaiting::Nothing;
}

bool Form1::isMaximizedOrFull() const {
  return (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) != 0;
}

void Form1::windowStateCheck() {
  const Qt::WindowStates st = windowState();
  if (st & Qt::WindowMinimized) return;
  const bool maximized = isMaximizedOrFull();
  // After a switch of our own the window system takes a while to report the new state;
  // until it does, the state it still reports is not a request from the user.
  if (awaiting_ != Awaiting::Nothing) {
    if (maximized != (awaiting_ == Awaiting::Maximized)) return;
    awaiting_ = Awaiting::Nothing;
  }
  if (!fs->isChecked() && maximized) enterFullScreen();
  if (fs->isChecked() && !maximized && awaiting_ == Awaiting::Nothing) leaveFullScreen();
  // The window system may grow the inner area after the switch: the view follows it.
  if (fs->isChecked() && Main->size() != central_->size()) {
    fitMainToWindow();
    recomputeView();
  }
}

// ---- the controls seam ------------------------------------------------------------

QSlider* Form1::slider(Slider s) const {
  switch (s) {
    case Slider::Wind:
      return Slider1;
    case Slider::Air:
      return Slider2;
    case Slider::Gravity:
      return Slider3;
  }
  return Slider1;
}

QLineEdit* Form1::field(Field f) const {
  switch (f) {
    case Field::X:
      return txtX;
    case Field::Y:
      return txtY;
    case Field::Radius:
      return INDrad;
  }
  return txtX;
}

namespace {
void setLabelText(QLabel* l, std::string_view text) {
  const QString t = qs(text);
  if (l->text() != t) l->setText(t);
}
}  // namespace

void Form1::setStatus(std::string_view text) { setLabelText(ModeIND, text); }
void Form1::setSpeedLabel(std::string_view text) { setLabelText(INDspd, text); }

void Form1::setModePictures(ModePictures p) {
  // The loader runs a mode switch after every record: pictures change only when needed.
  if (modePictures_ == p) return;
  modePictures_ = p;
  const bool construct = p == ModePictures::Construct;
  BTNpicCon->setIcon(pictureIcon(
      Tool::Construct, construct ? PictureState::Pressed : PictureState::Disabled, false));
  BTNpicSim->setIcon(pictureIcon(
      Tool::Simulate, construct ? PictureState::Disabled : PictureState::Pressed, false));
}

void Form1::setObjectButtonsEnabled(bool enabled) {
  btnAddwheel->setEnabled(enabled);
  btnDelete->setEnabled(enabled);
}

void Form1::focusDummy() { focusdummy->setFocus(Qt::OtherFocusReason); }
void Form1::setVertexBoxVisible(bool visible) { VBOX->setVisible(visible); }
void Form1::setLinkBoxVisible(bool visible) { LBOX->setVisible(visible); }
std::string Form1::vertexBoxCaption() const { return VBOX->title().toStdString(); }
void Form1::setVertexBoxCaption(std::string_view text) { VBOX->setTitle(qs(text)); }
std::string Form1::linkBoxCaption() const { return LBOX->title().toStdString(); }
void Form1::setLinkBoxCaption(std::string_view text) { LBOX->setTitle(qs(text)); }
std::string Form1::lengthLabel() const { return INDlen->text().toStdString(); }

void Form1::setLengthLabel(std::string_view text) {
  INDlen->setText(qs(text));
  INDlen->repaint();
}

void Form1::setPositionFieldsEnabled(bool enabled) {
  txtX->setEnabled(enabled);
  txtY->setEnabled(enabled);
}

void Form1::setFieldText(Field f, std::string_view text) {
  // A changed text runs the box's change handler through textChanged before returning.
  QLineEdit* e = field(f);
  const QString t = qs(text);
  if (e->text() != t) e->setText(t);
}

std::string Form1::fieldText(Field f) const { return field(f)->text().toStdString(); }

void Form1::setMenuVisible(Menu m, bool visible) {
  QAction* a = (m == Menu::Vertex ? mnusel : mnulinkthing)->menuAction();
  if (a->isVisible() != visible) a->setVisible(visible);
}

void Form1::clearStrip() { renderer_.clearStrip(); }
void Form1::stampStripMarker(int x, int y) { renderer_.stampStripMarker(x, y); }

void Form1::setPauseHighlight(bool on) {
  btnPause->setStyleSheet(on ? "QPushButton { background-color: rgb(224, 224, 224); }" : "");
}

void Form1::setSliderValue(Slider s, int value) {
  // Set by the program: the caller runs the handler itself, right after.
  QSlider* w = slider(s);
  const QSignalBlocker block(w);
  w->setValue(value);
}

int Form1::sliderValue(Slider s) const { return slider(s)->value(); }

void Form1::setSliderTip(Slider s, std::string_view text) {
  sliderTips_[static_cast<int>(s)] = std::string(text);
  slider(s)->setToolTip(qs(text));
}

void Form1::setSliderLabel(Slider s, std::string_view text) {
  QLabel* l = s == Slider::Wind ? Label6 : s == Slider::Air ? Label7 : Label8;
  setLabelText(l, text);
  if (l == Label8) {
    // The gravity caption is narrow: a smaller size keeps "Gravity -0.14" readable.
    QFont small = font();
    for (int px = 11; px >= 8; --px) {
      small.setPixelSize(px);
      if (QFontMetrics(small).horizontalAdvance(l->text()) <= l->width()) break;
    }
    l->setFont(small);
  }
}

bool Form1::ceilingEnabled() const { return CHKTop->isChecked(); }
bool Form1::autoReverse() const { return mnuAutoRev->isChecked(); }

// ---- message and file boxes -------------------------------------------------------

bool Form1::confirmDestroy() {
  QMessageBox box(QMessageBox::Critical, "New Scene", "Destroy Current Scene?",
                  QMessageBox::Yes | QMessageBox::No, this);
  box.setDefaultButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

namespace {
const QString kFilter = "Velk Files (*.velk);;All Files (*)";
}

std::string Form1::openFileName(const std::string& folder, std::string_view title) {
  return QFileDialog::getOpenFileName(this, qs(title), QString::fromStdString(folder), kFilter)
      .toStdString();
}

std::string Form1::saveFileName(const std::string& folder, std::string_view title) {
  return QFileDialog::getSaveFileName(this, qs(title), QString::fromStdString(folder), kFilter)
      .toStdString();
}

void Form1::reportError(std::string_view title, std::string_view message) {
  QMessageBox::critical(this, qs(title), qs(message));
}

}  // namespace velk
