// The scene view's camera in the window: View > Zoom In, Zoom Out and Actual Size, the
// wheel with Ctrl zooming about the pointer, the wheel panning up and down (with Shift
// left and right), and the middle button dragging the picture. View state only: nothing
// here touches the document or the history.
#pragma once

#include <QPoint>
#include <Qt>

#include "core/model.h"

namespace velk {

// One notch of a mouse wheel in Qt's angle units (eighths of a degree).
inline constexpr int kWheelNotch = 120;
// Screen pixels the picture moves per notch of the wheel.
inline constexpr double kWheelPanStep = 40;

class CameraInput {
 public:
  explicit CameraInput(View& view) : view_(view) {}

  // One step of the zoom ladder about the view's centre; Actual Size: zoom 1, offsets 0.
  void zoomIn();
  void zoomOut();
  void home();

  // A wheel event at (x, y) over the view. With Ctrl: one step of the ladder about the
  // point per notch (partial notches add up); otherwise a pan of kWheelPanStep pixels per
  // notch, the picture moving down as the wheel turns away from the user (up into the
  // sky), and with Shift, or from a sideways wheel, right and left.
  void wheel(QPoint angleDelta, Qt::KeyboardModifiers modifiers, float x, float y);

  // The middle button: pressed at (x, y), the picture follows the pointer until release.
  void pressMiddle(float x, float y);
  void move(float x, float y);
  void releaseMiddle() { panning_ = false; }
  bool panning() const { return panning_; }

 private:
  View& view_;
  int zoomDelta_ = 0;  // the part of a notch not yet zoomed by
  bool panning_ = false;
  float panX_ = 0, panY_ = 0;  // where the picture last followed the pointer to
};

}  // namespace velk
