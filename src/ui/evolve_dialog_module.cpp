// The entry of the module libvelk_evolve_dialog.so, found by its unmangled name.
#include <QDialog>

#include "ui/evolve_dialog.h"
#include "ui/evolve_dialog_host.h"

extern "C" Q_DECL_EXPORT QDialog* velk_show_evolve_dialog(const velk::EvolveDialogHost& host) {
  return velk::ShowEvolveDialog(host.window, host.doc, host.gestures, host.applied, host.watch);
}
