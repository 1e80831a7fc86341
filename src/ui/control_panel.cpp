#include "ui/control_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>
#include <map>
#include <string_view>
#include <type_traits>

#include "files/file_commands.h"
#include "ui/client_area.h"
#include "ui/surfaces.h"

namespace velk {

// The widgets the panel keeps, each under its object name.
struct PanelWidgets {
  QWidget* client = nullptr;
  QWidget* Frame_ControlPanel = nullptr;
  QToolButton *btnNew = nullptr, *btnOpen = nullptr, *btnSave = nullptr;
  QToolButton *BTNpicCon = nullptr, *BTNpicSim = nullptr;
  QToolButton *btnAddwheel = nullptr, *btnDelete = nullptr, *BTNGlobals = nullptr;
  QPushButton* btnResetLinks = nullptr;
  QLabel *Label8 = nullptr, *Label6 = nullptr, *Label7 = nullptr;  // slider captions
  QSlider *Slider3 = nullptr, *Slider1 = nullptr, *Slider2 = nullptr;
  QCheckBox* CHKTop = nullptr;
  QComboBox* Combo1 = nullptr;
  QGroupBox *VBOX = nullptr, *LBOX = nullptr;
  QLineEdit *txtX = nullptr, *txtY = nullptr, *INDrad = nullptr;
  QLabel* INDlen = nullptr;
  Surface* cycleview = nullptr;
  QLabel* INDspd = nullptr;
  QToolButton *UpDown1Up = nullptr, *UpDown1Down = nullptr;
  QPushButton *btnPause = nullptr, *btnRevers = nullptr;
  QLabel* ModeIND = nullptr;
  QRadioButton* focusdummy = nullptr;
};

namespace {

// What a row builds.
enum class Kind {
  Frame,    // a plain container
  Picture,  // a borderless toolbar button showing a tool picture
  Button,   // a push button with a caption
  Label,
  Slider,  // one of the three physics sliders, its range from the slider table
  Check,
  Combo,  // the presets list, empty until start-up fills it
  Group,  // a framed panel with a title
  Text,   // a text box of the vertex panel, without padding
  Strip,  // a drawing surface with a one-pixel frame
  Arrow,  // one half of the speed up-down control
  Radio,
};

// Row flags.
enum : unsigned {
  kOpaque = 1,        // filled with the panel colour: hides what lies beneath it
  kSeeThrough = 2,    // a transparent background
  kWrap = 4,          // a label that wraps its words
  kWithDisabled = 8,  // a picture button with a greyed picture for its disabled state
  kChecked = 16,      // a check box checked from the start
  kUpright = 32,      // a vertical slider, its minimum at the top end
};

constexpr Qt::Alignment kTopLeft = Qt::AlignLeft | Qt::AlignTop;
constexpr Qt::Alignment kCentred = Qt::AlignHCenter | Qt::AlignTop;

using Keep = void (*)(PanelWidgets&, QWidget*);

// Stores a built widget in its member of the panel.
template <auto Member>
void into(PanelWidgets& p, QWidget* w) {
  using Pointer = std::remove_reference_t<decltype(p.*Member)>;
  p.*Member = qobject_cast<Pointer>(w);
  Q_ASSERT(p.*Member);
}

struct Row {
  const char* name;  // object name
  Kind kind;
  const char* in = "Frame_ControlPanel";  // the row that holds it; nullptr: the client area
  QRect at;                               // geometry within its holder
  const char* text = "";                  // caption, title or text
  const char* tip = nullptr;              // tool tip
  Qt::Alignment align = kTopLeft;         // labels
  unsigned flags = 0;
  const char* style = nullptr;        // style sheet
  Tool tool = Tool::New;              // picture buttons
  Slider slider = Slider::Wind;       // sliders
  Qt::ArrowType arrow = Qt::NoArrow;  // arrow buttons
  Keep keep = nullptr;                // where the panel keeps the widget, if anywhere
};

using P = PanelWidgets;

// In the order of building, which is the order of the focus chain; a later sibling lies
// above an earlier one (the vertex and link panels above "No Selection"). Laid out by
// hand, one widget a row.
// clang-format off
constexpr Row kRows[] = {
    {.name = "Frame_ControlPanel", .kind = Kind::Frame, .in = nullptr, .at = {2, 344, 635, 127},
     .keep = into<&P::Frame_ControlPanel>},
    // The toolbar.
    {.name = "btnNew", .kind = Kind::Picture, .at = {2, 2, 24, 24}, .tip = "New Bot",
     .tool = Tool::New, .keep = into<&P::btnNew>},
    {.name = "btnOpen", .kind = Kind::Picture, .at = {26, 2, 24, 24}, .tip = "Load Bot",
     .tool = Tool::Open, .keep = into<&P::btnOpen>},
    {.name = "btnSave", .kind = Kind::Picture, .at = {50, 2, 24, 24}, .tip = "Save Bot",
     .tool = Tool::Save, .keep = into<&P::btnSave>},
    {.name = "BTNpicCon", .kind = Kind::Picture, .at = {82, 2, 24, 24},
     .tip = "Construct Mode (F2)", .tool = Tool::Construct, .keep = into<&P::BTNpicCon>},
    {.name = "BTNpicSim", .kind = Kind::Picture, .at = {106, 2, 24, 24},
     .tip = "Simulate Mode (F3)", .tool = Tool::Simulate, .keep = into<&P::BTNpicSim>},
    {.name = "btnAddwheel", .kind = Kind::Picture, .at = {138, 2, 24, 24},
     .tip = "Add Wheel to Vertex (Ctrl+W)", .flags = kWithDisabled, .tool = Tool::AddWheel,
     .keep = into<&P::btnAddwheel>},
    {.name = "btnDelete", .kind = Kind::Picture, .at = {162, 2, 24, 24},
     .tip = "Delete Current Vertex or Link", .flags = kWithDisabled, .tool = Tool::Delete,
     .keep = into<&P::btnDelete>},
    {.name = "BTNGlobals", .kind = Kind::Picture, .at = {194, 2, 24, 24},
     .tip = "Change Global Variables", .tool = Tool::Globals, .keep = into<&P::BTNGlobals>},
    {.name = "btnResetLinks", .kind = Kind::Button, .at = {226, 2, 77, 24}, .text = "Reset Links",
     .tip = "Default Links to their current length", .keep = into<&P::btnResetLinks>},
    // The sliders with their captions, the ceiling check box and the presets list.
    {.name = "Label8", .kind = Kind::Label, .at = {10, 30, 41, 13}, .text = "Gravity",
     .align = kCentred, .flags = kSeeThrough, .keep = into<&P::Label8>},
    {.name = "Slider3", .kind = Kind::Slider, .at = {18, 44, 25, 63}, .flags = kUpright,
     .slider = Slider::Gravity, .keep = into<&P::Slider3>},
    {.name = "Label6", .kind = Kind::Label, .at = {72, 30, 107, 17}, .text = "Wind",
     .align = kCentred, .keep = into<&P::Label6>},
    {.name = "Slider1", .kind = Kind::Slider, .at = {64, 42, 121, 17},
     .slider = Slider::Wind, .keep = into<&P::Slider1>},
    {.name = "Label7", .kind = Kind::Label, .at = {72, 60, 107, 17}, .text = "Air Friction",
     .align = kCentred, .keep = into<&P::Label7>},
    {.name = "Slider2", .kind = Kind::Slider, .at = {64, 72, 121, 17},
     .slider = Slider::Air, .keep = into<&P::Slider2>},
    {.name = "CHKTop", .kind = Kind::Check, .at = {78, 90, 103, 13}, .text = "Ceiling Enabled",
     .flags = kChecked | kOpaque, .style = "QCheckBox { spacing: 3px; }",
     .keep = into<&P::CHKTop>},
    {.name = "Combo1", .kind = Kind::Combo, .at = {196, 42, 105, 21}, .keep = into<&P::Combo1>},
    // Beneath the two panels: shows only while neither is visible.
    {.name = "Label4", .kind = Kind::Label, .at = {334, 30, 57, 35}, .text = "No Selection",
     .align = kCentred, .flags = kWrap},
    // The vertex panel.
    {.name = "VBOX", .kind = Kind::Group, .at = {316, 2, 89, 99}, .text = "Vertex 0",
     .flags = kOpaque, .keep = into<&P::VBOX>},
    {.name = "Label1", .kind = Kind::Label, .in = "VBOX", .at = {6, 24, 11, 15}, .text = "X"},
    {.name = "txtX", .kind = Kind::Text, .in = "VBOX", .at = {18, 24, 27, 17}, .text = "0",
     .keep = into<&P::txtX>},
    {.name = "Label2", .kind = Kind::Label, .in = "VBOX", .at = {6, 42, 11, 15}, .text = "Y"},
    {.name = "txtY", .kind = Kind::Text, .in = "VBOX", .at = {18, 40, 27, 15}, .text = "0",
     .keep = into<&P::txtY>},
    {.name = "Label3", .kind = Kind::Label, .in = "VBOX", .at = {26, 60, 33, 13},
     .text = "Radius"},
    {.name = "INDrad", .kind = Kind::Text, .in = "VBOX", .at = {26, 74, 35, 17}, .text = "0",
     .keep = into<&P::INDrad>},
    // The link panel, in the same place.
    {.name = "LBOX", .kind = Kind::Group, .at = {316, 2, 89, 99}, .text = "Link 0",
     .flags = kOpaque, .keep = into<&P::LBOX>},
    {.name = "Label5", .kind = Kind::Label, .in = "LBOX", .at = {28, 30, 33, 13},
     .text = "Length"},
    {.name = "INDlen", .kind = Kind::Label, .in = "LBOX", .at = {9, 44, 71, 13}, .text = "0",
     .align = kCentred, .keep = into<&P::INDlen>},
    // The muscle strip and the cycle controls.
    {.name = "Frame2", .kind = Kind::Group, .at = {408, 2, 223, 99},
     .text = "Muscle Simulation"},
    {.name = "cycleview", .kind = Kind::Strip, .in = "Frame2", .at = {12, 22, 200, 40},
     .keep = into<&P::cycleview>},
    {.name = "INDspd", .kind = Kind::Label, .in = "Frame2", .at = {10, 70, 45, 13},
     .text = "Spd: 3", .align = kCentred, .flags = kSeeThrough, .keep = into<&P::INDspd>},
    {.name = "UpDown1", .kind = Kind::Frame, .in = "Frame2", .at = {62, 68, 39, 16}},
    {.name = "UpDown1Down", .kind = Kind::Arrow, .in = "UpDown1", .at = {0, 0, 19, 16},
     .arrow = Qt::LeftArrow, .keep = into<&P::UpDown1Down>},
    {.name = "UpDown1Up", .kind = Kind::Arrow, .in = "UpDown1", .at = {20, 0, 19, 16},
     .arrow = Qt::RightArrow, .keep = into<&P::UpDown1Up>},
    {.name = "btnPause", .kind = Kind::Button, .in = "Frame2", .at = {112, 66, 49, 19},
     .text = "Pause", .keep = into<&P::btnPause>},
    {.name = "btnRevers", .kind = Kind::Button, .in = "Frame2", .at = {162, 66, 49, 19},
     .text = "Reverse", .keep = into<&P::btnRevers>},
    // The status line.
    {.name = "ModeIND", .kind = Kind::Label, .at = {0, 108, 635, 19},
     .align = Qt::AlignLeft | Qt::AlignVCenter,
     .style = "QLabel { background: black; color: white; border: 1px solid #808080; }",
     .keep = into<&P::ModeIND>},
};

// Takes the focus from the text boxes; lies outside the visible area.
constexpr Row kFocusSink = {.name = "focusdummy", .kind = Kind::Radio, .in = nullptr,
                            .at = {-56, 272, 50, 17}, .text = "Option1",
                            .keep = into<&P::focusdummy>};
// clang-format on

QWidget* picture(const Row& r, QWidget* parent) {
  auto* b = new QToolButton(parent);
  b->setIconSize(QSize(24, 24));
  b->setIcon(PictureIcon(r.tool, PictureState::Normal, r.flags & kWithDisabled));
  b->setAutoRaise(true);
  b->setFocusPolicy(Qt::TabFocus);
  b->setStyleSheet("QToolButton { border: none; padding: 0px; margin: 0px; }");
  return b;
}

QWidget* label(const Row& r, QWidget* parent) {
  auto* l = new QLabel(r.text, parent);
  l->setAlignment(r.align);
  if (r.flags & kWrap) l->setWordWrap(true);
  return l;
}

QWidget* slider(const Row& r, QWidget* parent) {
  auto* s = new QSlider(r.flags & kUpright ? Qt::Vertical : Qt::Horizontal, parent);
  s->setRange(sliderRange(r.slider).min, sliderRange(r.slider).max);
  if (r.flags & kUpright) {
    s->setInvertedAppearance(true);
    s->setInvertedControls(true);
  }
  s->setFocusPolicy(Qt::ClickFocus);
  return s;
}

QWidget* check(const Row& r, QWidget* parent) {
  auto* c = new QCheckBox(r.text, parent);
  if (r.flags & kChecked) c->setChecked(true);
  return c;
}

QWidget* combo(const Row&, QWidget* parent) {
  auto* c = new QComboBox(parent);
  c->setPlaceholderText(qs(kPresetsPrompt));
  c->setCurrentIndex(-1);
  return c;
}

QWidget* text(const Row& r, QWidget* parent) {
  auto* e = new QLineEdit(r.text, parent);
  e->setTextMargins(0, 0, 0, 0);
  e->setStyleSheet("QLineEdit { padding: 0px; }");
  return e;
}

QWidget* strip(const Row& r, QWidget* parent) {
  auto* s = new Surface(parent, 1);
  s->resizeImage(r.at.width() - 2, r.at.height() - 2);  // the drawing area inside the frame
  return s;
}

QWidget* arrow(const Row& r, QWidget* parent) {
  auto* b = new QToolButton(parent);
  b->setArrowType(r.arrow);
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

QWidget* radio(const Row& r, QWidget* parent) {
  auto* b = new QRadioButton(r.text, parent);
  b->setFocusPolicy(Qt::StrongFocus);
  return b;
}

// The widget of the row's kind, as that kind starts.
QWidget* make(const Row& r, QWidget* parent) {
  switch (r.kind) {
    case Kind::Frame:
      return new QWidget(parent);
    case Kind::Picture:
      return picture(r, parent);
    case Kind::Button:
      return new QPushButton(r.text, parent);
    case Kind::Label:
      return label(r, parent);
    case Kind::Slider:
      return slider(r, parent);
    case Kind::Check:
      return check(r, parent);
    case Kind::Combo:
      return combo(r, parent);
    case Kind::Group:
      return new QGroupBox(r.text, parent);
    case Kind::Text:
      return text(r, parent);
    case Kind::Strip:
      return strip(r, parent);
    case Kind::Arrow:
      return arrow(r, parent);
    case Kind::Radio:
      return radio(r, parent);
  }
  return new QWidget(parent);
}

// The row's widget with what every row sets: name, place, tip, style and background.
QWidget* build(const Row& r, QWidget* parent) {
  QWidget* w = make(r, parent);
  w->setObjectName(r.name);
  w->setGeometry(r.at);
  if (r.tip) w->setToolTip(r.tip);
  if (r.style) w->setStyleSheet(r.style);
  if (r.flags & kOpaque) {
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, kLightGrey);
    w->setPalette(pal);
  }
  if (r.flags & kSeeThrough) w->setAttribute(Qt::WA_TranslucentBackground);
  return w;
}

}  // namespace

ControlPanel::ControlPanel(QWidget* clientArea) : widgets_(std::make_unique<PanelWidgets>()) {
  widgets_->client = clientArea;
  std::map<std::string_view, QWidget*> built;
  for (const Row& r : kRows) {
    QWidget* w = build(r, r.in ? built.at(r.in) : clientArea);
    built[r.name] = w;
    if (r.keep) r.keep(*widgets_, w);
  }
}

ControlPanel::~ControlPanel() = default;

void ControlPanel::addFocusSink() {
  kFocusSink.keep(*widgets_, build(kFocusSink, widgets_->client));
}

QWidget* ControlPanel::client() const { return widgets_->client; }
QWidget* ControlPanel::frame() const { return widgets_->Frame_ControlPanel; }

QToolButton* ControlPanel::picture(Tool t) const {
  switch (t) {
    case Tool::New:
      return widgets_->btnNew;
    case Tool::Open:
      return widgets_->btnOpen;
    case Tool::Save:
      return widgets_->btnSave;
    case Tool::Construct:
      return widgets_->BTNpicCon;
    case Tool::Simulate:
      return widgets_->BTNpicSim;
    case Tool::AddWheel:
      return widgets_->btnAddwheel;
    case Tool::Delete:
      return widgets_->btnDelete;
    case Tool::Globals:
      return widgets_->BTNGlobals;
  }
  return widgets_->btnNew;
}

QPushButton* ControlPanel::button(Button b) const {
  switch (b) {
    case Button::ResetLinks:
      return widgets_->btnResetLinks;
    case Button::Pause:
      return widgets_->btnPause;
    case Button::Reverse:
      return widgets_->btnRevers;
  }
  return widgets_->btnResetLinks;
}

QSlider* ControlPanel::slider(Slider s) const {
  switch (s) {
    case Slider::Wind:
      return widgets_->Slider1;
    case Slider::Air:
      return widgets_->Slider2;
    case Slider::Gravity:
      return widgets_->Slider3;
  }
  return widgets_->Slider1;
}

QLabel* ControlPanel::sliderLabel(Slider s) const {
  switch (s) {
    case Slider::Wind:
      return widgets_->Label6;
    case Slider::Air:
      return widgets_->Label7;
    case Slider::Gravity:
      return widgets_->Label8;
  }
  return widgets_->Label6;
}

QLineEdit* ControlPanel::field(Field f) const {
  switch (f) {
    case Field::X:
      return widgets_->txtX;
    case Field::Y:
      return widgets_->txtY;
    case Field::Radius:
      return widgets_->INDrad;
  }
  return widgets_->txtX;
}

QCheckBox* ControlPanel::ceiling() const { return widgets_->CHKTop; }
QComboBox* ControlPanel::presets() const { return widgets_->Combo1; }
QGroupBox* ControlPanel::vertexBox() const { return widgets_->VBOX; }
QGroupBox* ControlPanel::linkBox() const { return widgets_->LBOX; }
QLabel* ControlPanel::lengthLabel() const { return widgets_->INDlen; }
Surface* ControlPanel::strip() const { return widgets_->cycleview; }
QLabel* ControlPanel::speedLabel() const { return widgets_->INDspd; }

QToolButton* ControlPanel::speedArrow(bool up) const {
  return up ? widgets_->UpDown1Up : widgets_->UpDown1Down;
}

QLabel* ControlPanel::statusLabel() const { return widgets_->ModeIND; }
QRadioButton* ControlPanel::focusSink() const { return widgets_->focusdummy; }

}  // namespace velk
