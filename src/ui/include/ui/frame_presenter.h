// Showing a drawn frame: the renderer's picture is copied into the scene view, with the
// window's own marks (the snap grid while it acts, the rectangle of a box selection) drawn
// over a copy of it and never into the renderer's picture; the strip's picture is finished
// and copied into its surface. Only what changed is repainted.
#pragma once

#include <QImage>
#include <QRect>

#include "core/model.h"
#include "editor/scene_tools.h"
#include "render/edit_overlay.h"
#include "render/renderer.h"

namespace velk {

class Surface;

class FramePresenter {
 public:
  // sceneView: Main; strip: cycleview.
  FramePresenter(Surface* sceneView, Surface* strip, Renderer& renderer);

  // The renderer's picture (Buffer) and the scene view's image take the size together.
  void resize(int width, int height);
  // After the renderer has drawn the scene's frame.
  void present(const Scene& scene, const SceneTools& tools);

 private:
  // Copies the frame, with the marks when there are any, into the scene view; returns the
  // part of the view's image that changed.
  QRect showScene(const OverlayMarks& marks, Rgb ground);

  Surface* sceneView_;
  Surface* strip_;
  Renderer& renderer_;
  QImage shown_;             // the frame with the window's own marks, when it has any
  bool markedLast_ = false;  // the last frame shown carried them
};

}  // namespace velk
