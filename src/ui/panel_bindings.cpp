#include "ui/panel_bindings.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QToolTip>

#include "editor/commands.h"
#include "editor/strip_controls.h"
#include "files/sliders.h"
#include "ui/control_panel.h"
#include "ui/shortcut_pass_through.h"
#include "ui/window_commands.h"
#include "ui/window_controls.h"

namespace velk {
namespace {

// Merge keys of the history: consecutive steps with the same key become one.
constexpr int kSpeedMergeKey = 1;            // the speed arrows, click after click
constexpr int kTypedMergeKeyBase = 1 << 20;  // + the visit of a vertex panel box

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

template <class Sender, class Signal, class Handler>
void PanelBindings::on(Sender* sender, Signal signal, Handler handler) {
  QObject::connect(sender, signal, &receiver_, std::move(handler));
}

PanelBindings::PanelBindings(Context context) : c_(std::move(context)) {
  auto* pass = new ShortcutPassThrough(c_.window);
  auto* typed = new TypedEdits(c_.window, c_.gestures);
  for (Field f : {Field::X, Field::Y, Field::Radius}) {
    c_.panel.field(f)->installEventFilter(pass);
    c_.panel.field(f)->installEventFilter(typed);
  }
  bindFiles();
  bindObjects();
  bindSliders();
  bindMuscleCycle();
}

// Files, presets and modes; a toolbar button hands the focus back to the focus sink.
void PanelBindings::bindFiles() {
  const ControlPanel& p = c_.panel;
  on(p.picture(Tool::New), &QToolButton::clicked, [this] { c_.commands.newScene(); });
  on(p.picture(Tool::Open), &QToolButton::clicked, [this] {
    c_.commands.openScene();
    c_.controls.focusDummy();
  });
  on(p.picture(Tool::Save), &QToolButton::clicked, [this] {
    c_.commands.saveScene();
    c_.controls.focusDummy();
  });
  p.presets()->installEventFilter(new PopupChoiceOnly(c_.window));
  on(p.presets(), &QComboBox::activated, [this](int index) {
    c_.commands.loadPreset(c_.panel.presets()->itemText(index).toStdString());
  });
  on(p.picture(Tool::Construct), &QToolButton::clicked, [this] { c_.commands.construct(); });
  on(p.picture(Tool::Simulate), &QToolButton::clicked, [this] { c_.commands.simulate(); });
}

// Object commands and the vertex panel's text boxes.
void PanelBindings::bindObjects() {
  const ControlPanel& p = c_.panel;
  on(p.picture(Tool::Delete), &QToolButton::clicked, [this] { c_.commands.deleteCurrent(); });
  on(p.picture(Tool::AddWheel), &QToolButton::clicked, [this] {
    c_.commands.addWheel();
    c_.controls.focusDummy();
  });
  on(p.button(ControlPanel::Button::ResetLinks), &QPushButton::clicked, [this] {
    c_.gestures.run("Reset Links", [this] { ResetLinksCommand(c_.scene.doc, c_.controls); });
  });
  for (Field f : {Field::X, Field::Y, Field::Radius}) {
    on(p.field(f), &QLineEdit::textChanged, [this, f](const QString& t) {
      FieldChanged(c_.scene.doc, c_.scene.interaction, f, t.toStdString());
    });
  }
}

// Settings: the Globals button and the three sliders.
void PanelBindings::bindSliders() {
  const ControlPanel& p = c_.panel;
  on(p.picture(Tool::Globals), &QToolButton::clicked, [this] {
    c_.controls.focusDummy();
    c_.showGlobals();
  });
  for (Slider which : {Slider::Wind, Slider::Air, Slider::Gravity}) {
    QSlider* widget = p.slider(which);
    // Clicks, scrolls, keys and drags all change the value; each runs the handler.
    // A drag of the thumb is one step from press to release, any other change one step.
    on(widget, &QSlider::valueChanged, [this, which, widget] {
      c_.gestures.run(sliderStepName(which),
                      [&] { SliderHandler(which, c_.scene.doc, c_.controls); });
      if (widget->isSliderDown()) c_.controls.showSliderTip(which);
    });
    on(widget, &QSlider::sliderPressed, [this, which] {
      c_.gestures.begin(sliderStepName(which));
      c_.controls.showSliderTip(which);
    });
    on(widget, &QSlider::sliderReleased, [this] {
      c_.gestures.end();
      QToolTip::hideText();
    });
  }
}

// The muscle cycle.
void PanelBindings::bindMuscleCycle() {
  const ControlPanel& p = c_.panel;
  on(p.button(ControlPanel::Button::Pause), &QPushButton::clicked,
     [this] { PauseCommand(c_.scene.interaction, c_.controls); });
  on(p.button(ControlPanel::Button::Reverse), &QPushButton::clicked, [this] {
    c_.gestures.run("Reverse Muscles", [this] { ReverseCommand(c_.scene.doc, c_.controls); });
  });
  on(p.speedArrow(true), &QToolButton::clicked, [this] {
    c_.gestures.run("Change Muscle Speed", [this] { SpeedUpCommand(c_.scene.doc, c_.controls); },
                    {.mergeKey = kSpeedMergeKey});
  });
  on(p.speedArrow(false), &QToolButton::clicked, [this] {
    c_.gestures.run("Change Muscle Speed", [this] { SpeedDownCommand(c_.scene.doc, c_.controls); },
                    {.mergeKey = kSpeedMergeKey});
  });
}

}  // namespace velk
