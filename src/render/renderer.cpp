#include "render/renderer.h"

#include <QPoint>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "render/block_drawing.h"
#include "render/ground_marks.h"
#include "render/line_raster.h"
#include "render/pixel.h"
#include "render/sprites.h"
#include "render/strip.h"

namespace velk {
namespace {

constexpr QRgb kWhite = qRgb(255, 255, 255);
constexpr QRgb kForeground = qRgb(0, 0, 0);  // the back buffer's foreground: rubber band
constexpr QRgb kCurrentCross = qRgb(0, 0, 255);
constexpr QRgb kOtherCross = qRgb(128, 128, 128);
constexpr QRgb kSpokeColour = qRgb(0, 200, 100);
constexpr double kPi = 3.14159265358979;

QRgb ToQRgb(Rgb c) { return qRgb(c.r, c.g, c.b); }

// A vertex slot for an index read from a record or the state; an index outside the
// table reads slot 0 (never live), so nothing reaches outside 0..200.
const Vertex& VertexAt(const Document& doc, int id) {
  return doc.Vertices[(id >= 0 && id <= MaxVertices) ? id : 0];
}

// Points go through the camera (in 64 bits; at home column X and row FloorRow - Y
// exactly) and are then mapped to pixels by rounding each coordinate to the nearest whole
// pixel, halves to even (toPixel); the painter then draws between whole pixels only.
QPoint ViewPoint(const ScreenTransform& screen, const Vertex& v) {
  return {toPixel(screen.screenX(v.X)), toPixel(screen.screenRow(v.Y))};
}

bool IsTrue(Flag f) { return f == kTrue; }

}  // namespace

QRgb PhaseColor(std::uint8_t phase) {
  switch (phase) {
    case 0:
      return qRgb(0, 0, 255);
    case 1:
      return qRgb(0, 0, 0);
    case 2:
      return qRgb(255, 0, 0);
    case 3:
      return qRgb(0, 255, 0);
    case 4:
      return qRgb(255, 0, 255);
    default:
      return qRgb(0, 0, 0);
  }
}

Renderer::Renderer()
    : CycleBuffer(200, 40, QImage::Format_RGB32),
      VHoverVertex(MakeHoverSprite()),
      VSelVertex(MakeSelectSprite()),
      VDot(MakeDotSprite()) {
  CycleBuffer.fill(kWhite);
}

void Renderer::resizeBuffer(int width, int height) {
  ++generation_;
  if (width <= 0 || height <= 0) {
    Buffer = QImage();
    return;
  }
  Buffer = QImage(width, height, QImage::Format_RGB32);
  Buffer.fill(kWhite);
}

void Renderer::clearStrip() { CycleBuffer.fill(kWhite); }

void Renderer::stampStripMarker(int x, int y) { CopyBlock(ViewOf(CycleBuffer), VDot, x, y); }

void Renderer::drawScene(const Scene& scene, const ViewOptions& options,
                         const std::function<void()>& yield) {
  // The scene by reference, not a copy: the handlers that run in the yields may change it
  // (or the buffer's size); each pass reads it afresh.
  const QRgb ground = ToQRgb(scene.view.GroundColour);
  const FrameStart start = clearFrame(ground);
  // FloorRow is the buffer's height minus 3 (whole already), and the camera that of the
  // frame's start: a pan or zoom during a yield shows from the next frame on.
  frameCamera_ = scene.view.camera;
  const ScreenTransform screen(frameCamera_, Buffer.height());
  if (!Buffer.isNull()) {
    DrawGroundMarks(ViewOf(Buffer), screen, scene.doc.SideWalls, drawn_);
    DrawBlocks(ViewOf(Buffer), screen, scene.doc.Blocks, drawn_);
  }
  drawLinkPass(scene, options, screen);
  yield();
  if (options.vertices && !Buffer.isNull()) drawVertexPass(scene, screen);
  // Handlers run once more; the rubber band reads the state afresh.
  yield();
  drawRubberBand(scene, screen);
  finishFrame(start, ground);
}

Renderer::FrameStart Renderer::clearFrame(QRgb ground) {
  FrameStart start;
  start.generation = generation_;
  if (!Buffer.isNull()) {
    if (generation_ == drawnGeneration_ && Buffer.cacheKey() == drawnKey_ &&
        ground == drawnGround_) {
      // Untouched since the last frame: only what it drew differs from the ground.
      const QRect r = drawn_.within(Buffer.width(), Buffer.height());
      start.previous = r;
      start.wholeBuffer = false;
      const PixelView pixels = ViewOf(Buffer);
      for (int y = r.top(); y <= r.bottom() && !r.isEmpty(); ++y)
        std::fill_n(pixels.row(y) + r.left(), r.width(), ground);
    } else {
      Buffer.fill(ground);
    }
  }
  drawn_.clear();
  return start;
}

// The link pass: lines, crosses, the hover ring and the strip figures; each handle at the
// midpoint of its link's ends as they are now.
void Renderer::drawLinkPass(const Scene& scene, const ViewOptions& options,
                            const ScreenTransform& screen) {
  const Document& doc = scene.doc;
  const Interaction& interaction = scene.interaction;
  const bool haveBuffer = !Buffer.isNull();
  const bool showLinks = options.links;
  const bool showHandles = options.handles;
  const PixelView pixels = ViewOf(Buffer);
  const PixelView strip = ViewOf(CycleBuffer);
  // A one-pixel line into the back buffer, its end points added to the drawn area.
  const auto sceneLine = [&](QRgb colour, int x1, int y1, int x2, int y2) {
    DrawLine(pixels, x1, y1, x2, y2, colour);
    drawn_.add(x1, y1);
    drawn_.add(x2, y2);
  };
  for (int i = 1; i <= MaxLinks; ++i) {
    const Link& l = doc.Links[i];
    if (!IsTrue(l.InUse)) continue;
    const Vertex& a = VertexAt(doc, l.id1);
    const Vertex& b = VertexAt(doc, l.id2);

    if (haveBuffer) {
      if (showLinks) {
        const QPoint p1 = ViewPoint(screen, a), p2 = ViewPoint(screen, b);
        sceneLine(PhaseColor(l.phase), p1.x(), p1.y(), p2.x(), p2.y());
      }
      // The cross is centred on the handle point rounded to the nearest pixel.
      const LinkHandle handle = HandleOf(doc, l);
      const double hh = screen.screenX(handle.X), hv = screen.screenRow(handle.Y);
      if (showHandles && i != interaction.HoverLink) {
        const int h = toPixel(hh), v = toPixel(hv);
        const QRgb colour = i == interaction.CurrentLink ? kCurrentCross : kOtherCross;
        sceneLine(colour, h, v - 5, h, v + 5);
        sceneLine(colour, h + 5, v, h - 5, v);
      }
      if (i == interaction.HoverLink) {
        // The ring's top-left corner at (h - 4.5, v - 4.5), each rounded to the nearest
        // whole pixel, halves to even.
        const int left = toPixel(hh - 4.5), top = toPixel(hv - 4.5);
        CopyBlock(pixels, VHoverVertex, left, top);
        drawn_.add(left + 4, top + 4, 4);
      }
    }

    // Strip figure: red for the hovered link (over blue), blue for the picked one.
    const QRgb colour = i == interaction.HoverLink     ? kStripRed
                        : i == interaction.CurrentLink ? kStripBlue
                                                       : kStripGrey;
    DrawLinkFigure(strip, l, colour);
  }
}

// The vertex pass: dots, the hover and selection sprites, and the wheels. Dots and sprites
// keep their pixel size at any zoom; a wheel's rim and spokes grow with it.
void Renderer::drawVertexPass(const Scene& scene, const ScreenTransform& screen) {
  const Document& doc = scene.doc;
  const Interaction& interaction = scene.interaction;
  const PixelView pixels = ViewOf(Buffer);
  QPainter p;  // for the rims only, begun at the first wheel
  for (int i = 1; i <= MaxVertices; ++i) {
    const Vertex& v = doc.Vertices[i];
    if (!IsTrue(v.InUse)) continue;
    const QPoint centre = ViewPoint(screen, v);
    // A filled dot of radius 2 in the phase colour, set straight into the pixels.
    FillDot(pixels, centre.x(), centre.y(), PhaseColor(v.phase));
    drawn_.add(centre.x(), centre.y(), 4);  // the dot and any sprite on it
    // Sprites at (x - 4, y - 4) rounded; 4 is even, so this is the rounded centre - 4.
    const int left = centre.x() - 4, top = centre.y() - 4;
    if (i == interaction.HoverVertex) CopyBlock(pixels, VHoverVertex, left, top);
    if (i == interaction.CurrentVertex) CopyBlock(pixels, VSelVertex, left, top);
    if (IsTrue(interaction.Selected[i])) CopyBlock(pixels, VSelVertex, left, top);
    if (IsTrue(v.HasWheel)) {
      // A stored negative radius (before the physics step turns it positive) draws
      // the rim of its size: |Radius| * zoom, rounded to a whole pixel (halves to even).
      const int r = toPixel(std::abs(static_cast<int>(v.Radius)) * screen.zoom());
      drawn_.add(centre.x(), centre.y(), r + 1);  // rim and spokes
      if (!p.isActive()) {
        p.begin(&Buffer);
        p.setBrush(Qt::NoBrush);  // rims are outlines only
      }
      p.setPen(QPen(QColor::fromRgb(ToQRgb(scene.view.RimColour)), 0));
      p.drawEllipse(centre, r, r);
      Display_MakeCircleSpokes(pixels, doc, i, v.heading, 3, screen);
    }
  }
}

// The rubber band from the current vertex to the mouse, in Construct mode while Linking;
// none from a slot that holds no live vertex (freed by Delete, New or a load).
void Renderer::drawRubberBand(const Scene& scene, const ScreenTransform& screen) {
  const Document& doc = scene.doc;
  const Interaction& interaction = scene.interaction;
  const bool fromLive = liveVertex(doc, interaction.CurrentVertex);
  if (interaction.DragState != Linking || doc.EditMode != ConstructMode || !fromLive ||
      Buffer.isNull())
    return;
  const QPoint from = ViewPoint(screen, VertexAt(doc, interaction.CurrentVertex));
  const QPoint to(toPixel(interaction.MouseX), toPixel(interaction.MouseY));
  DrawLine(ViewOf(Buffer), from.x(), from.y(), to.x(), to.y(), kForeground);
  drawn_.add(from.x(), from.y());
  drawn_.add(to.x(), to.y());
}

void Renderer::finishFrame(const FrameStart& start, QRgb ground) {
  drawnGeneration_ = generation_;
  drawnKey_ = Buffer.cacheKey();
  drawnGround_ = ground;
  // Only the last frame's and this frame's drawings differ from the picture before, unless
  // the whole buffer was filled or a handler replaced it during a yield.
  if (start.wholeBuffer || generation_ != start.generation)
    changed_ = Buffer.rect();
  else
    changed_ = start.previous.united(drawn_.within(Buffer.width(), Buffer.height()));
}

void Renderer::finishStrip(const Document& doc) {
  DrawStripMarks(ViewOf(CycleBuffer), doc.CyclePos);
}

namespace {

// Calls line(centre, end) for each spoke of the wheel of vertex dot: from the centre
// through the camera, Radius * zoom screen pixels long.
template <class Line>
void ForEachSpoke(const Document& doc, int dot, float heading, int spokenumber,
                  const ScreenTransform& screen, Line line) {
  if (spokenumber <= 0) return;
  const Vertex& v = VertexAt(doc, dot);
  const double r = v.Radius * screen.zoom();
  const double cx = screen.screenX(v.X);
  const double cy = screen.screenRow(v.Y);
  const QPoint centre(toPixel(cx), toPixel(cy));
  for (int k = 0; k < spokenumber; ++k) {
    // In 64 bits; view rows grow downwards, so angle 0 points down and 90 to the right.
    const double a = static_cast<double>(heading) + k * (360.0 / spokenumber);
    const double rad = a * kPi / 180.0;
    line(centre, QPoint(toPixel(cx + r * std::sin(rad)), toPixel(cy + r * std::cos(rad))));
  }
}

}  // namespace

void Display_MakeCircleSpokes(QPainter& p, const Document& doc, int dot, float heading,
                              int spokenumber, const ScreenTransform& screen) {
  p.setPen(QPen(QColor::fromRgb(kSpokeColour), 0));
  ForEachSpoke(doc, dot, heading, spokenumber, screen,
               [&p](QPoint from, QPoint to) { p.drawLine(from, to); });
}

void Display_MakeCircleSpokes(const PixelView& dst, const Document& doc, int dot, float heading,
                              int spokenumber, const ScreenTransform& screen) {
  ForEachSpoke(doc, dot, heading, spokenumber, screen, [&dst](QPoint from, QPoint to) {
    DrawLine(dst, from.x(), from.y(), to.x(), to.y(), kSpokeColour);
  });
}

}  // namespace velk
