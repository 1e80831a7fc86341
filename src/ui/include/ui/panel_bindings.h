// The binding of the control panel's events to their operations: the toolbar and the
// presets list, the object commands and the vertex panel's text boxes, the sliders, and
// the muscle cycle's controls. Every change of the document is a step of the history;
// what the user types into a box of the vertex panel is one step per visit of the box.
#pragma once

#include <QObject>
#include <functional>

#include "core/model.h"
#include "editor/gestures.h"

class QWidget;

namespace velk {

class ControlPanel;
class WindowCommands;
class WindowControls;

class PanelBindings {
 public:
  struct Context {
    QWidget* window;  // the event filters end with it
    const ControlPanel& panel;
    Scene& scene;
    Gestures& gestures;
    WindowControls& controls;
    WindowCommands& commands;  // what a panel button shares with a menu entry
    std::function<void()> showGlobals;
  };
  // Binds every control of the panel.
  explicit PanelBindings(Context context);

 private:
  void bindFiles();
  void bindObjects();
  void bindSliders();
  void bindMuscleCycle();
  // Connects a control's signal to a handler, which ends with the bindings.
  template <class Sender, class Signal, class Handler>
  void on(Sender* sender, Signal signal, Handler handler);

  Context c_;
  QObject receiver_;  // the context of every handler
};

}  // namespace velk
