#include "ui/window_controls.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>
#include <QToolTip>
#include <algorithm>

#include "ui/client_area.h"
#include "ui/status_line.h"
#include "ui/unread_mark.h"

namespace velk {
namespace {

// Writes a label only when its text changes, so that an unchanged label is not repainted.
void setLabelText(QLabel* l, std::string_view text) {
  const QString t = qs(text);
  if (l->text() != t) l->setText(t);
}

}  // namespace

WindowControls::WindowControls(QWidget* window, const ControlPanel& panel, StatusLine& status,
                               Menus menus, Renderer& renderer)
    : window_(window), panel_(panel), status_(status), menus_(menus), renderer_(renderer) {
  for (Field f : {Field::X, Field::Y, Field::Radius}) {
    QLineEdit* box = panel_.field(f);
    const int i = static_cast<int>(f);
    QObject::connect(box, &QLineEdit::textEdited, box, [this, i] { settled_[i] = false; });
    QObject::connect(box, &QLineEdit::returnPressed, box, [this, i] { settled_[i] = true; });
  }
}

void WindowControls::setStatus(std::string_view text) { status_.setBase(text); }
void WindowControls::setSpeedLabel(std::string_view text) {
  setLabelText(panel_.speedLabel(), text);
}

void WindowControls::setModePictures(ModePictures p) {
  // The loader runs a mode switch after every record: pictures change only when needed.
  if (modePictures_ == p) return;
  modePictures_ = p;
  const bool construct = p == ModePictures::Construct;
  panel_.picture(Tool::Construct)
      ->setIcon(PictureIcon(Tool::Construct,
                            construct ? PictureState::Pressed : PictureState::Disabled, false));
  panel_.picture(Tool::Simulate)
      ->setIcon(PictureIcon(Tool::Simulate,
                            construct ? PictureState::Disabled : PictureState::Pressed, false));
}

void WindowControls::setObjectButtonsEnabled(bool enabled) {
  panel_.picture(Tool::AddWheel)->setEnabled(enabled);
  panel_.picture(Tool::Delete)->setEnabled(enabled);
}

void WindowControls::focusDummy() { panel_.focusSink()->setFocus(Qt::OtherFocusReason); }
void WindowControls::setVertexBoxVisible(bool visible) { panel_.vertexBox()->setVisible(visible); }
void WindowControls::setLinkBoxVisible(bool visible) { panel_.linkBox()->setVisible(visible); }
std::string WindowControls::vertexBoxCaption() const {
  return panel_.vertexBox()->title().toStdString();
}
void WindowControls::setVertexBoxCaption(std::string_view text) {
  panel_.vertexBox()->setTitle(qs(text));
}
std::string WindowControls::linkBoxCaption() const {
  return panel_.linkBox()->title().toStdString();
}
void WindowControls::setLinkBoxCaption(std::string_view text) {
  panel_.linkBox()->setTitle(qs(text));
}
std::string WindowControls::lengthLabel() const {
  return panel_.lengthLabel()->text().toStdString();
}

void WindowControls::setLengthLabel(std::string_view text) {
  panel_.lengthLabel()->setText(qs(text));
  panel_.lengthLabel()->repaint();
}

void WindowControls::setPositionFieldsEnabled(bool enabled) {
  panel_.field(Field::X)->setEnabled(enabled);
  panel_.field(Field::Y)->setEnabled(enabled);
}

void WindowControls::setFieldText(Field f, std::string_view text) {
  // A changed text runs the box's change handler through textChanged before returning.
  QLineEdit* e = panel_.field(f);
  const QString t = qs(text);
  if (e->text() != t) e->setText(t);
}

std::string WindowControls::fieldText(Field f) const {
  return panel_.field(f)->text().toStdString();
}

bool WindowControls::fieldEditing(Field f) const {
  bool& settled = settled_[static_cast<int>(f)];
  if (!panel_.field(f)->hasFocus()) {
    settled = false;  // the next visit starts as an edit again
    return false;
  }
  return !settled;
}

void WindowControls::setMenuVisible(Menu m, bool visible) {
  QAction* a = (m == Menu::Vertex ? menus_.vertex : menus_.link)->menuAction();
  if (a->isVisible() != visible) a->setVisible(visible);
}

void WindowControls::clearStrip() { renderer_.clearStrip(); }
void WindowControls::stampStripMarker(int x, int y) { renderer_.stampStripMarker(x, y); }

void WindowControls::setPauseHighlight(bool on) {
  // Flat RGB(224, 224, 224) while paused: a style sheet with a border of its own paints
  // the colour as it is, where the style would shade it into a gradient. A style sheet
  // also resolves the font afresh: the window's font is given back explicitly.
  QPushButton* b = panel_.button(ControlPanel::Button::Pause);
  b->setStyleSheet(on ? "QPushButton { background-color: rgb(224, 224, 224);"
                        " border: 1px solid rgb(128, 128, 128); }"
                      : "");
  b->setFont(window_->font());
}

void WindowControls::setSliderValue(Slider s, int value) {
  // Set by the program: the caller runs the handler itself, right after.
  QSlider* w = panel_.slider(s);
  const QSignalBlocker block(w);
  w->setValue(value);
}

int WindowControls::sliderValue(Slider s) const { return panel_.slider(s)->value(); }

void WindowControls::setSliderTip(Slider s, std::string_view text) {
  sliderTips_[static_cast<int>(s)] = std::string(text);
  panel_.slider(s)->setToolTip(qs(text));
}

void WindowControls::setSliderLabel(Slider s, std::string_view text) {
  QLabel* l = panel_.sliderLabel(s);
  setLabelText(l, text);
  if (s == Slider::Gravity) {
    // The gravity caption is narrow: a smaller size keeps "Gravity -0.14" readable.
    QFont small = window_->font();
    for (int px = 11; px >= 8; --px) {
      small.setPixelSize(px);
      if (QFontMetrics(small).horizontalAdvance(l->text()) <= l->width()) break;
    }
    l->setFont(small);
  }
}

bool WindowControls::ceilingEnabled() const { return panel_.ceiling()->isChecked(); }
bool WindowControls::autoReverse() const { return menus_.autoReverse->isChecked(); }

void WindowControls::yield() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void WindowControls::showSliderTip(Slider s) {
  QSlider* w = panel_.slider(s);
  // Beside the thumb: the thumb's share of the groove along the slider's axis.
  const double t = (w->value() - w->minimum()) / double(std::max(1, w->maximum() - w->minimum()));
  QPoint at = w->orientation() == Qt::Horizontal
                  ? QPoint(static_cast<int>(t * w->width()), -24)
                  : QPoint(w->width() + 4, static_cast<int>(t * w->height()));
  QToolTip::showText(w->mapToGlobal(at), qs(sliderTips_[static_cast<int>(s)]), w);
}

void WindowControls::markUnreadField(Field f, std::string_view note) {
  MarkUnread(panel_.field(f), qs(note));
}

}  // namespace velk
