#include "ui/frame_presenter.h"

#include <cstring>

#include "editor/block_edit.h"
#include "ui/surfaces.h"

namespace velk {
namespace {

// The window's own marks, through the camera the frame was drawn with: the snap grid while
// it acts (Construct mode), the rectangle of a box selection or of a block being drawn,
// and the selected block's highlight.
OverlayMarks WindowMarks(const Scene& scene, const SceneTools& tools, const Camera& camera) {
  OverlayMarks marks;
  marks.camera = camera;  // the marks lie where the scene is drawn
  if (scene.doc.EditMode == ConstructMode) marks.grid = tools.grid;
  if (tools.box.active && tools.box.dragged) {
    marks.box = true;
    marks.x0 = tools.box.x0;
    marks.y0 = tools.box.y0;
    marks.x1 = tools.box.x1;
    marks.y1 = tools.box.y1;
  }
  const BlockDrag& drag = scene.interaction.blockDrag;
  if (drag.kind == BlockDragKind::Drawing && scene.doc.EditMode == ConstructMode) {
    marks.box = true;
    marks.x0 = drag.x0;
    marks.y0 = drag.y0;
    marks.x1 = drag.x1;
    marks.y1 = drag.y1;
  }
  if (const int selected = SelectedBlock(scene); selected >= 0) {
    marks.selected = true;
    marks.block = scene.doc.Blocks[selected];
  }
  return marks;
}

}  // namespace

FramePresenter::FramePresenter(Surface* sceneView, Surface* strip, Renderer& renderer)
    : sceneView_(sceneView), strip_(strip), renderer_(renderer) {}

void FramePresenter::resize(int width, int height) {
  renderer_.resizeBuffer(width, height);
  sceneView_->resizeImage(width, height);
}

void FramePresenter::present(const Scene& scene, const SceneTools& tools) {
  const QRect sceneChanged =
      showScene(WindowMarks(scene, tools, renderer_.frameCamera()), scene.view.GroundColour);
  renderer_.finishStrip(scene.doc);
  const bool stripChanged = strip_->copyFrom(renderer_.CycleBuffer);
  // The screen already shows an unchanged picture; the window system's own exposes
  // repaint the surfaces whenever it needs them.
  if (!sceneChanged.isEmpty()) sceneView_->updateImageArea(sceneChanged);
  if (stripChanged) strip_->update();
}

QRect FramePresenter::showScene(const OverlayMarks& marks, Rgb ground) {
  const QImage& frame = renderer_.Buffer;
  if ((!marks.any() && !markedLast_) || frame.isNull()) {
    // Only where the renderer drew, this frame or the one before, can the picture change.
    return sceneView_->copyFrom(frame, renderer_.changedArea());
  }
  // The marks go over a copy of the frame, never into the renderer's picture (an export
  // has none of them). While they show, and once more when they are gone, the whole view
  // is compared and copied.
  if (shown_.size() != frame.size() || shown_.format() != frame.format())
    shown_ = QImage(frame.size(), frame.format());
  std::memcpy(shown_.bits(), frame.constBits(), static_cast<size_t>(frame.sizeInBytes()));
  DrawEditOverlay(shown_, qRgb(ground.r, ground.g, ground.b), marks);
  markedLast_ = marks.any();
  return sceneView_->copyFrom(shown_) ? shown_.rect() : QRect();
}

}  // namespace velk
