/*
 * Shows a bar of notes along the top of the view, one entry per cause, and builds its widgets when
 * there is first a text to show. A cause stays open from raise() to resolve(). The close button
 * only dismisses the open ones, so a dismissed note stays hidden until its cause is resolved and
 * raised again.
 */
#include "ui/window_note.h"

#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QToolButton>
#include <algorithm>

namespace velk {
namespace {

constexpr int kMargin = 4;   // from the scene view's edges
constexpr int kButton = 18;  // the close button's side

}  // namespace

void WindowNote::build() {
  frame_ = new QFrame(view_);
  frame_->setObjectName("noteBar");
  frame_->setFrameShape(QFrame::Box);
  frame_->setAutoFillBackground(true);
  QPalette p = frame_->palette();
  p.setColor(QPalette::Window, QColor(255, 248, 200));
  p.setColor(QPalette::WindowText, Qt::black);
  frame_->setPalette(p);
  label_ = new QLabel(frame_);
  label_->setObjectName("noteText");
  label_->setWordWrap(true);
  label_->setTextFormat(Qt::PlainText);
  close_ = new QToolButton(frame_);
  close_->setObjectName("noteClose");
  close_->setText(QString::fromUtf8("\u00d7"));
  close_->setToolTip("Close the note");
  close_->setAutoRaise(true);
  close_->setFocusPolicy(Qt::NoFocus);
  QObject::connect(close_, &QToolButton::clicked, frame_, [this] {
    for (Open& c : causes_)
      if (c.open) c.dismissed = true;
    refresh();
  });
}

void WindowNote::raise(NoteCause cause, const std::string& text) {
  Open& c = causes_[static_cast<std::size_t>(cause)];
  if (c.open) return;  // once per cause, until it is resolved
  c = {true, false, text};
  refresh();
}

void WindowNote::resolve(NoteCause cause) {
  Open& c = causes_[static_cast<std::size_t>(cause)];
  if (!c.open) return;
  c = {};
  refresh();
}

std::string WindowNote::text() const {
  std::string all;
  for (const Open& c : causes_) {
    if (!c.open || c.dismissed) continue;
    if (!all.empty()) all += '\n';
    all += c.text;
  }
  return all;
}

void WindowNote::fit() {
  if (!frame_) return;
  const int width = view_->width() - 2 * kMargin;
  // For a view 400 wide, the frame is 392, the label 360 from x 6, and the button starts at 370.
  // The width comes first, since the wrapped text's height depends on it.
  label_->setGeometry(6, 4, width - kButton - 14, 0);
  const int textHeight = label_->heightForWidth(label_->width());
  label_->resize(label_->width(), textHeight);
  close_->setGeometry(width - kButton - 4, 3, kButton, kButton);
  frame_->setGeometry(kMargin, kMargin, width, std::max(textHeight + 8, kButton + 6));
}

void WindowNote::refresh() {
  const std::string all = text();
  // With no text there is nothing to build or hide yet.
  if (!frame_) {
    if (all.empty()) return;
    build();
  }
  label_->setText(QString::fromStdString(all));
  if (all.empty()) {
    frame_->hide();
    return;
  }
  fit();
  frame_->show();
  // Puts the bar above its sibling widgets in the view.
  frame_->raise();
}

}  // namespace velk
