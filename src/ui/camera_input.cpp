#include "ui/camera_input.h"

#include <cmath>

#include "core/camera_moves.h"

namespace velk {

void CameraInput::zoomIn() { ZoomAboutCentre(view_, SteppedZoom(view_.camera.zoom, 1)); }
void CameraInput::zoomOut() { ZoomAboutCentre(view_, SteppedZoom(view_.camera.zoom, -1)); }
void CameraInput::home() { CameraHome(view_); }

void CameraInput::wheel(QPoint angleDelta, Qt::KeyboardModifiers modifiers, float x, float y) {
  if (modifiers & Qt::ControlModifier) {
    zoomDelta_ += angleDelta.y() != 0 ? angleDelta.y() : angleDelta.x();
    const int notches = zoomDelta_ / kWheelNotch;  // towards zero: the rest waits
    zoomDelta_ -= notches * kWheelNotch;
    if (notches != 0) ZoomAbout(view_, SteppedZoom(view_.camera.zoom, notches), x, y);
    return;
  }
  // Some systems turn a Shift+wheel into a sideways one themselves.
  const bool sideways = (modifiers & Qt::ShiftModifier) != 0;
  const int across = sideways && angleDelta.y() != 0 ? angleDelta.y() : angleDelta.x();
  const int down = sideways ? 0 : angleDelta.y();
  const double perUnit = kWheelPanStep / kWheelNotch;
  PanView(view_, across * perUnit, down * perUnit);
}

void CameraInput::pressMiddle(float x, float y) {
  panning_ = true;
  panX_ = x;
  panY_ = y;
}

void CameraInput::move(float x, float y) {
  if (!panning_) return;
  // Whole pixels, as PanView moves the picture; the rest waits for the next move.
  const float dx = std::nearbyint(x - panX_), dy = std::nearbyint(y - panY_);
  if (dx == 0 && dy == 0) return;
  PanView(view_, dx, dy);
  panX_ += dx;
  panY_ += dy;
}

}  // namespace velk
