// The object menus Vertex (mnusel) and Link (mnulinkthing): the window's commands on the
// current vertex or link. They show only while there is one; the controls seam shows and
// hides them (WindowControls).
#pragma once

#include "ui/window_commands.h"

class QMenu;
class QMenuBar;
class QObject;

namespace velk {

struct ObjectMenus {
  QMenu* vertex;  // mnusel
  QMenu* link;    // mnulinkthing
};

// Adds both menus to the bar, hidden; the handlers end with context.
ObjectMenus AddObjectMenus(QMenuBar* bar, QObject* context, const CommandsLater& commands);

}  // namespace velk
