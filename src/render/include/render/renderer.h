// The scene renderer: draws one frame of the scene (links, handles, vertices, wheels,
// the link being drawn) into the back buffer, and the moving parts of the muscle-cycle
// strip into the strip's back buffer. The window copies both onto the screen.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRgb>
#include <cstdint>
#include <functional>

#include "core/camera.h"
#include "core/model.h"
#include "render/dirty_rect.h"
#include "render/sprites.h"

namespace velk {

// Drawing colour of a vertex or link phase: 0 blue, 1 black, 2 red, 3 green, 4 magenta,
// anything else black.
QRgb PhaseColor(std::uint8_t phase);

// The three View menu toggles. The renderer reads them as each pass starts, so a toggle
// made during one of the frame's yields shows in the same frame.
struct ViewOptions {
  bool vertices = true;  // mnuVert
  bool links = true;     // mnuLink
  bool handles = false;  // mnuhandl
};

class Renderer {
 public:
  Renderer();  // builds the sprites; CycleBuffer 200 x 40 white

  QImage Buffer;                          // scene back buffer, Format_RGB32, the size of Main
  QImage CycleBuffer;                     // strip back buffer, 200 x 40, drawing-area coordinates
  QImage VHoverVertex, VSelVertex, VDot;  // 9 x 9, 9 x 9, 5 x 5 sprites

  // Buffer := width x height, white (a null image when either is not positive). Buffer is
  // replaced here only, so that the renderer knows it for another image.
  void resizeBuffer(int width, int height);
  // The strip starts white at the start of each frame's upkeep.
  void clearStrip();
  // VDot with its top-left corner at (x, y) on the strip, clipped at the edges.
  void stampStripMarker(int x, int y);

  // One frame of the scene, in order: clear Buffer to GroundColour and take FloorRow and
  // the view's camera; the ground marks (render/ground_marks.h); the link pass (lines, crosses,
  // hover ring, strip figures, each handle where HandleOf places it); yield(); the vertex pass;
  // yield(); the rubber band. The handlers that run in the yields may change the scene: each pass
  // reads it afresh. Every point is drawn where the camera puts it (ScreenTransform); a zoom moves
  // points apart, it scales no picture: lines stay one pixel wide, dots and sprites keep their
  // size, only a wheel's rim and spokes are Radius * zoom long.
  void drawScene(const Scene& scene, const ViewOptions& options,
                 const std::function<void()>& yield);

  // The part of Buffer where the last drawScene may have changed the picture before it:
  // the union of what the frame before drew and what this one drew, or the whole buffer
  // after a full clear. Outside it the buffer is as it was.
  QRect changedArea() const { return changed_; }
  // The camera the last drawScene drew with: the view's camera at the frame's start, which
  // marks drawn over the frame must use whatever the yields did to the view since.
  const Camera& frameCamera() const { return frameCamera_; }

  // The strip's fixed marks after the link figures: baseline, cycle cursor, grey quarter
  // lines.
  void finishStrip(const Document& doc);

 private:
  // How the frame began: what of the last frame's drawing it cleared, and which image it
  // drew into.
  struct FrameStart {
    QRect previous;           // the last frame's drawing, when nothing else wrote since
    bool wholeBuffer = true;  // the whole buffer was filled instead
    std::uint64_t generation = 0;
  };
  // Clears Buffer to the ground colour: only what the last frame drew when nobody else has
  // written into the image since, else all of it.
  FrameStart clearFrame(QRgb ground);
  // The passes of a frame, each reading the scene and the options afresh.
  void drawLinkPass(const Scene& scene, const ViewOptions& options, const ScreenTransform& screen);
  void drawVertexPass(const Scene& scene, const ScreenTransform& screen);
  void drawRubberBand(const Scene& scene, const ScreenTransform& screen);
  // Notes what the frame drew, and the part of Buffer it may have changed.
  void finishFrame(const FrameStart& start, QRgb ground);

  // What the last frame drew into Buffer, and Buffer's image, content key and ground colour
  // after it: when none has changed since (nobody else wrote into the image), clearing the
  // drawn part leaves the whole buffer in the ground colour.
  DirtyRect drawn_;
  QRect changed_;
  Camera frameCamera_;
  // Counts the images Buffer has held: it changes whenever resizeBuffer replaces it.
  std::uint64_t generation_ = 0;
  std::uint64_t drawnGeneration_ = 0;
  qint64 drawnKey_ = 0;  // QImage::cacheKey, which changes whenever the image is written
  QRgb drawnGround_ = 0;
};

// Draws the spokes of the wheel of vertex `dot` (an index outside 0..200 reads slot 0):
// spokenumber lines in RGB(0, 200, 100) from the centre, Radius * zoom long, angle 0
// pointing straight down and 90 degrees to the right; the centre where screen puts it.
// Sets the painter's pen.
void Display_MakeCircleSpokes(QPainter& p, const Document& doc, int dot, float heading,
                              int spokenumber, const ScreenTransform& screen);
// The same spokes written straight into dst's pixels, as the painter would set them.
void Display_MakeCircleSpokes(const PixelView& dst, const Document& doc, int dot, float heading,
                              int spokenumber, const ScreenTransform& screen);

}  // namespace velk
