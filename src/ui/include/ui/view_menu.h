// The View menu: the check marks of what the renderer draws (Vertices, Links, Link
// Handles), Full Screen, Snap to Grid, and the camera: Follow Bot, Zoom In, Zoom Out and
// Actual Size. It keeps the view options the renderer reads and the camera that the scene
// view's wheel and middle button move. View state only: never a step of the history.
#pragma once

#include <QObject>
#include <functional>

#include "core/model.h"
#include "editor/scene_tools.h"
#include "render/renderer.h"
#include "ui/camera_input.h"

class QAction;
class QMenuBar;

namespace velk {

class ViewMenu : public QObject {
 public:
  struct Context {
    View& view;                           // the camera's offset and zoom
    SceneTools& tools;                    // whose grid Snap to Grid sets
    std::function<void()> fullScreen;     // Full Screen chosen: the layout switch
    std::function<void(bool)> followBot;  // Follow Bot's mark changed
  };
  // Adds the menu (mnuView) to the bar.
  ViewMenu(QMenuBar* bar, Context context);

  const ViewOptions& options() const { return options_; }
  CameraInput& camera() { return camera_; }
  QAction* fullScreenEntry() const { return fullScreen_; }  // fs
  QAction* followBotEntry() const { return followBot_; }    // mnuFollowBot

 private:
  ViewOptions options_;  // the check marks of what is drawn
  CameraInput camera_;
  QAction* fullScreen_ = nullptr;
  QAction* followBot_ = nullptr;
};

}  // namespace velk
