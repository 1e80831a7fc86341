// The mouse and the keys of the scene view and the muscle strip: from a press to its
// release is one gesture of the history, named by what it did (a click adds a vertex or a
// link, a drag moves a vertex, a drag on the strip shapes a muscle). The wheel and a drag
// with the middle button move the camera (ui/camera_input.h), and only the camera.
#pragma once

#include "core/controls.h"
#include "core/model.h"
#include "editor/gestures.h"
#include "editor/scene_tools.h"
#include "ui/surfaces.h"

namespace velk {

class CameraInput;
class EditMenu;

class SceneInput {
 public:
  struct Context {
    Scene& scene;
    SceneTools& tools;  // box selection and Snap to Grid around the mouse handlers
    Gestures& gestures;
    Controls& controls;
    EditMenu& editMenu;   // refreshed after a click; its keys act on the view
    CameraInput& camera;  // the wheel and the middle button
  };
  // view: Main; strip: cycleview; focusSink: focusdummy, where the Edit menu's keys act too.
  SceneInput(Context context, Surface* view, Surface* strip, QWidget* focusSink);

 private:
  void viewMouse(Surface::MouseKind kind, int button, int shift, float x, float y);
  void stripMouse(Surface::MouseKind kind, int button, float x, float y);

  Context c_;
  Surface* view_;
  bool mouseGesture_ = false;  // a press on the scene view opened a gesture
  bool stripGesture_ = false;  // a press on the strip opened one
};

}  // namespace velk
