#include "ui/view_menu.h"

#include <QAction>
#include <QMenuBar>

#include "ui/menu_table.h"

namespace velk {

ViewMenu::ViewMenu(QMenuBar* bar, Context context) : camera_(context.view) {
  // clang-format off
  AddMenu(bar, this, "&View", "mnuView", {
      Toggle("mnuVert", "&Vertices", nullptr, true, [this](bool on) { options_.vertices = on; }),
      Toggle("mnuLink", "&Links", nullptr, true, [this](bool on) { options_.links = on; }),
      Toggle("mnuhandl", "&Link Handles", nullptr, false,
             [this](bool on) { options_.handles = on; }),
      Separator("line2"),
      Marked("fs", "Full Screen", "F11", std::move(context.fullScreen), &fullScreen_),
      Separator("line3"),
      // Construct mode only: new and dragged vertices land on the grid's points.
      Toggle("mnuSnap", "Snap to &Grid", nullptr, false,
             [&tools = context.tools](bool on) { tools.grid = on ? kGridSpacing : 0.0f; }),
      Separator("line4"),
      // The camera: view state, never a step of the history.
      Toggle("mnuFollowBot", "&Follow Bot", "F6", false, std::move(context.followBot),
             &followBot_),
      Command("mnuZoomIn", "Zoom &In", "Ctrl+=; Ctrl++", [this] { camera_.zoomIn(); }),
      Command("mnuZoomOut", "Zoom &Out", "Ctrl+-", [this] { camera_.zoomOut(); }),
      Command("mnuZoomHome", "&Actual Size", "Ctrl+0", [this] { camera_.home(); })});
  // clang-format on
}

}  // namespace velk
