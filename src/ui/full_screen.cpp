#include "ui/full_screen.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMainWindow>

#include "ui/client_area.h"
#include "ui/control_panel.h"
#include "ui/surfaces.h"

namespace velk {

void FixWindowSize(QWidget* window) {
  window->adjustSize();
  window->setFixedSize(window->size());
}

FullScreenSwitch::FullScreenSwitch(QMainWindow* window, Surface* view, const ControlPanel& panel,
                                   QAction* entry, std::function<void()> viewResized)
    : window_(window),
      view_(view),
      panel_(panel),
      entry_(entry),
      viewResized_(std::move(viewResized)) {}

void FullScreenSwitch::fitViewToWindow() {
  view_->setGeometry(0, 0, panel_.client()->width(), panel_.client()->height());
}

void FullScreenSwitch::toggle() {
  // The entry's own toggle is undone: the layout switch sets the check mark itself.
  const bool wasOn = !entry_->isChecked();
  entry_->setChecked(wasOn);
  if (wasOn)
    leave();
  else
    enter();
}

void FullScreenSwitch::enter() {
  // The window system's full-screen state is the window maximised without its border
  // and title bar: one request does both, with no need to rebuild the window's frame.
  for (QWidget* w : {static_cast<QWidget*>(window_), panel_.client()}) {
    w->setMinimumSize(0, 0);
    w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
  window_->showFullScreen();
  fitViewToWindow();
  panel_.statusLabel()->hide();
  viewResized_();
  entry_->setChecked(true);
  panel_.ceiling()->hide();
  panel_.frame()->hide();
  awaiting_ = isMaximizedOrFull() ? Awaiting::Nothing : Awaiting::Maximized;
}

void FullScreenSwitch::leave() {
  window_->showNormal();
  panel_.client()->setFixedSize(kClientWidth, kClientHeight);
  view_->setGeometry(0, 0, kClientWidth, kMainHeight);
  panel_.statusLabel()->show();
  viewResized_();
  entry_->setChecked(false);
  panel_.ceiling()->show();
  panel_.frame()->show();
  FixWindowSize(window_);
  awaiting_ = isMaximizedOrFull() ? Awaiting::Normal : Awaiting::Nothing;
}

bool FullScreenSwitch::isMaximizedOrFull() const {
  return (window_->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) != 0;
}

void FullScreenSwitch::check() {
  const Qt::WindowStates st = window_->windowState();
  if (st & Qt::WindowMinimized) return;
  const bool maximized = isMaximizedOrFull();
  // After a switch of our own the window system takes a while to report the new state;
  // until it does, the state it still reports is not a request from the user.
  if (awaiting_ != Awaiting::Nothing) {
    if (maximized != (awaiting_ == Awaiting::Maximized)) return;
    awaiting_ = Awaiting::Nothing;
  }
  if (!entry_->isChecked() && maximized) enter();
  if (entry_->isChecked() && !maximized && awaiting_ == Awaiting::Nothing) leave();
  // The window system may grow the client area after the switch: the view follows it.
  if (entry_->isChecked() && view_->size() != panel_.client()->size()) {
    fitViewToWindow();
    viewResized_();
  }
}

}  // namespace velk
