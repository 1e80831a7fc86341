// What the window hands the Evolve dialog, whose code lives in the module
// libvelk_evolve_dialog.so, and the one function that module exports: it shows the
// window's Evolve dialog (made on first use as a child of the window) or brings it to the
// front, and returns it.
#pragma once

#include <functional>

#include "core/model.h"
#include "editor/gestures.h"
#include "evolve/trial.h"

class QDialog;
class QWidget;

namespace velk {

// What Watch Trial asks of the window once the scene holds the best settings without side
// walls: the trial of setup from start (the search's own start of the best candidate's
// trial), for a search whose best score is best.
using TrialWatcher =
    std::function<void(const Document& start, const TrialSetup& setup, double best)>;

struct EvolveDialogHost {
  QWidget* window;  // the dialog's parent
  Document& doc;
  Gestures& gestures;
  std::function<void()> applied;  // after Apply or Watch Trial changed the scene
  TrialWatcher watch;             // runs the trial in the window; Watch Trial is off without it
};

using ShowEvolveDialogFunction = QDialog* (*)(const EvolveDialogHost& host);

// The name under which the module exports its ShowEvolveDialogFunction.
inline constexpr char kShowEvolveDialogSymbol[] = "velk_show_evolve_dialog";

}  // namespace velk

// The module's entry: ShowEvolveDialog of ui/evolve_dialog.h for the host.
extern "C" QDialog* velk_show_evolve_dialog(const velk::EvolveDialogHost& host);
