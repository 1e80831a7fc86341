// Switching the window between its fixed layout and the full-screen one, in which the
// scene view fills the client area and the control panel is hidden; and the check of
// every frame that follows the window state the window system reports.
#pragma once

#include <functional>

class QAction;
class QMainWindow;
class QWidget;

namespace velk {

class ControlPanel;
class Surface;

// The window takes the size that holds its fixed client area and the menu bar, and keeps it.
void FixWindowSize(QWidget* window);

class FullScreenSwitch {
 public:
  // entry: the View menu's check mark "Full Screen"; viewResized: called whenever the
  // scene view changes size, to fit the view geometry and the back buffer to it.
  FullScreenSwitch(QMainWindow* window, Surface* view, const ControlPanel& panel, QAction* entry,
                   std::function<void()> viewResized);

  // The menu entry: its own toggle is undone, and the layout switch sets the check mark.
  void toggle();
  void enter();
  void leave();
  // Once a frame: a window maximised by the user enters the full-screen layout, one
  // restored leaves it, and the view follows the size of the client area.
  void check();

 private:
  bool isMaximizedOrFull() const;
  void fitViewToWindow();

  QMainWindow* window_;
  Surface* view_;
  const ControlPanel& panel_;
  QAction* entry_;
  std::function<void()> viewResized_;
  enum class Awaiting { Nothing, Maximized, Normal };
  Awaiting awaiting_ = Awaiting::Nothing;  // the window state our last switch asked for
};

}  // namespace velk
