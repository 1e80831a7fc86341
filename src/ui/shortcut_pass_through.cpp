#include "ui/shortcut_pass_through.h"

#include <QKeyEvent>

namespace velk {

bool ShortcutPassThrough::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::ShortcutOverride) {
    auto* k = static_cast<QKeyEvent*>(e);
    // Ctrl with the keys of the File, Options and Vertex menus goes to the menus; Ctrl+A
    // stays with the text box, which selects all with it as everywhere on the desktop.
    if (k->modifiers() == Qt::ControlModifier &&
        (k->key() == Qt::Key_N || k->key() == Qt::Key_O || k->key() == Qt::Key_S ||
         k->key() == Qt::Key_G || k->key() == Qt::Key_W)) {
      e->ignore();
      return true;
    }
  }
  return QObject::eventFilter(o, e);
}

}  // namespace velk
