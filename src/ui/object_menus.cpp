/*
 * Builds the Vertex and Link menus from rows bound to the window's commands and returns both,
 * hidden, for the caller to show.
 */
#include "ui/object_menus.h"

#include <QAction>
#include <QMenu>

#include "ui/menu_table.h"

namespace velk {

ObjectMenus AddObjectMenus(QMenuBar* bar, QObject* context, const CommandsLater& commands) {
  using C = WindowCommands;
  const auto run = [&commands](void (C::*command)()) { return RunCommand(commands, command); };
  // clang-format off
  QMenu* vertex = AddMenu(bar, context, "Vertex", "mnusel", {
      Command("mnuVertexDelete", "Delete Vertex", nullptr, run(&C::deleteCurrent)),
      Separator("mnudash2"),
      Command("mnuVertexAddwheel", "Add Wheel...", "Ctrl+W", run(&C::addWheel)),
      Command("mnuVertexDeleteWheel", "Delete Wheel", nullptr, run(&C::deleteWheel))});

  // "Del" is only caption text here: the row passes no keys, so this entry registers no shortcut.
  QMenu* link = AddMenu(bar, context, "Link", "mnulinkthing", {
      Command("mnuLinkDelete", "Delete Link                Del", nullptr, run(&C::deleteCurrent)),
      Separator("mnudash1"),
      Command("mnuLinkLengthReset", "Reset Link Length", nullptr, run(&C::resetLinkLength)),
      Command("mnuDeleteMuscle", "Delete Muscle", nullptr, run(&C::deleteMuscle))});
  // clang-format on
  // No vertex or link is current yet.
  vertex->menuAction()->setVisible(false);
  // Hiding goes through menuAction(), which is the title in the bar; the QMenu's own visibility is
  // that of its popup.
  link->menuAction()->setVisible(false);
  return {vertex, link};
}

}  // namespace velk
