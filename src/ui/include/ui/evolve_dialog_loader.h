// Opens the window's Evolve dialog, whose code, with the optimiser (pagmo2, TBB, boost) and
// the chart (Qt Charts), lives in the module libvelk_evolve_dialog.so: loaded the first
// time the dialog is opened, so that the window starts without any of those libraries.
// The module lies beside the program in a build tree and in LIBDIR/velk when installed;
// the environment variable VELK_EVOLVE_DIALOG_MODULE names another file instead. When no
// module can be loaded, a box says so and why, and the window goes on without the dialog.
#pragma once

#include <QStringList>
#include <string_view>

#include "files/file_commands.h"
#include "ui/evolve_dialog_host.h"

namespace velk {

inline constexpr char kEvolveDialogModuleVariable[] = "VELK_EVOLVE_DIALOG_MODULE";
inline constexpr std::string_view kEvolveUnavailableTitle = "Evolve Unavailable";

// The files tried for the module, in order: the one the environment variable names, or the
// one beside the program and the installed one.
QStringList EvolveDialogModuleFiles();

// Shows the dialog, loading the module first when needed (a failed load is tried again at
// the next call). Returns the dialog, or nothing after a failure that boxes reported.
QDialog* OpenEvolveDialog(const EvolveDialogHost& host, FileDialogs& boxes);

// For programs that link the dialog's code themselves (the window tests): the dialog is
// shown by that function, and no module is loaded.
void UseBuiltInEvolveDialog(ShowEvolveDialogFunction show);

}  // namespace velk
