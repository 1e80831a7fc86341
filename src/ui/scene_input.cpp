#include "ui/scene_input.h"

#include <QApplication>

#include "editor/mouse.h"
#include "editor/strip_controls.h"
#include "ui/camera_input.h"
#include "ui/edit_menu.h"
#include "ui/scene_keys.h"

namespace velk {

SceneInput::SceneInput(Context context, Surface* view, Surface* strip, QWidget* focusSink)
    : c_(context), view_(view) {
  view->onMouse = [this](Surface::MouseKind kind, int button, int shift, float x, float y) {
    viewMouse(kind, button, shift, x, y);
  };
  view->onKey = [this](int key, Qt::KeyboardModifiers modifiers) {
    // The scene knows the Delete key by its code 46: its row of the scene keys' table.
    const SceneKey* row = FindSceneKey(key, modifiers);
    if (!row || row->action != SceneKeyAction::DeleteCurrent) return;
    c_.gestures.run("Delete", [&] { Main_KeyDown(c_.scene, c_.controls, DeleteKey); });
  };
  // The Edit menu's keys, the arrows, Escape and Space where the window keeps the focus.
  c_.editMenu.attachKeys(view);
  c_.editMenu.attachKeys(focusSink);
  view->onWheel = [this](QPoint delta, Qt::KeyboardModifiers modifiers, float x, float y) {
    c_.camera.wheel(delta, modifiers, x, y);
  };
  strip->onMouse = [this](Surface::MouseKind kind, int button, int, float x, float y) {
    stripMouse(kind, button, x, y);
  };
}

void SceneInput::viewMouse(Surface::MouseKind kind, int button, int shift, float x, float y) {
  // The middle button pans, before the scene reads the event through the camera: the
  // scene's handlers see the event as ever (a middle press does nothing there, its release
  // ends a hold as every release does).
  if (kind == Surface::MouseKind::Down && button == MiddleButton) c_.camera.pressMiddle(x, y);
  if (kind == Surface::MouseKind::Move && (button & MiddleButton)) c_.camera.move(x, y);
  if (kind == Surface::MouseKind::Up && button == MiddleButton) c_.camera.releaseMiddle();
  const ScreenTransform screen(c_.scene.view.camera, view_->height());
  const MouseEvent event{.button = button, .shift = shift, .x = x, .y = y};
  switch (kind) {
    case Surface::MouseKind::Down:
      if (!mouseGesture_) c_.gestures.begin();
      mouseGesture_ = true;
      if (SceneMouseDown(c_.scene, c_.tools, event, screen)) QApplication::beep();
      break;
    case Surface::MouseKind::Move:
      SceneMouseMove(c_.scene, c_.tools, event, screen);
      break;
    case Surface::MouseKind::Up:
      SceneMouseUp(c_.scene, c_.tools, event);
      if (mouseGesture_) c_.gestures.end();
      mouseGesture_ = false;
      c_.editMenu.refresh();  // a click or a box may have changed the selection
      break;
  }
}

void SceneInput::stripMouse(Surface::MouseKind kind, int button, float x, float y) {
  if (kind == Surface::MouseKind::Up) {
    if (stripGesture_) c_.gestures.end();
    stripGesture_ = false;
    return;
  }
  if (kind == Surface::MouseKind::Down && !stripGesture_) {
    c_.gestures.begin("Shape Muscle");
    stripGesture_ = true;
  }
  StripMouse(c_.scene.doc, c_.scene.interaction, button, x, y);
}

}  // namespace velk
