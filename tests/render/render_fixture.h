// A small scene in a 640 x 341 view with the renderer and plain controls, and helpers
// to draw it and read back pixels. Tests place objects with support/scene_builder.h.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <cstdio>
#include <string>

#include "core/model.h"
#include "render/renderer.h"
#include "support/recording_controls.h"
#include "support/scene_builder.h"

namespace velk {

inline constexpr QRgb kWhite = qRgb(255, 255, 255);
inline constexpr QRgb kBlack = qRgb(0, 0, 0);
inline constexpr QRgb kBlue = qRgb(0, 0, 255);
inline constexpr QRgb kRed = qRgb(255, 0, 0);
inline constexpr QRgb kGrey = qRgb(128, 128, 128);
inline constexpr QRgb kSpoke = qRgb(0, 200, 100);

// Colours print as #rrggbb in failure messages.
inline std::string Hex(QRgb c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06x", c & 0xffffffu);
  return text;
}

// True when the block of img with top-left (x, y) equals the visible part of sprite
// placed there (the part inside img).
inline bool BlockShows(const QImage& img, int x, int y, const QImage& sprite) {
  for (int sy = 0; sy < sprite.height(); ++sy)
    for (int sx = 0; sx < sprite.width(); ++sx) {
      const int px = x + sx, py = y + sy;
      if (px < 0 || py < 0 || px >= img.width() || py >= img.height()) continue;
      if (img.pixel(px, py) != sprite.pixel(sx, sy)) return false;
    }
  return true;
}

// Places the handles and draws the scene, with the controls' handlers in the two yields.
inline void DrawLikeWindow(Renderer& r, Scene& s, const ViewOptions& view, Controls& c) {
  UpdateLinkHandles(s.doc, s.handles);
  r.drawScene(s, view, [&c] { c.yield(); });
}

class RenderTest : public ::testing::Test {
 protected:
  RenderTest() {
    SetViewGeometry(s.view, 640, 341);
    r.resizeBuffer(640, 341);
  }

  // The scene drawn as the window draws it: handles placed first, c's handlers in the yields.
  void draw() { DrawLikeWindow(r, s, view, c); }
  // One frame as the window runs it: strip cleared, scene drawn, strip finished.
  void frame() {
    r.clearStrip();
    draw();
    r.finishStrip(s.doc);
  }

  // View row of a model height in the 341-row view.
  static int Row(float y) { return 338 - static_cast<int>(y); }
  std::string at(int x, int y) const { return Hex(r.Buffer.pixel(x, y)); }
  std::string stripAt(int x, int y) const { return Hex(r.CycleBuffer.pixel(x, y)); }

  Scene s;
  RecordingControls c;
  ViewOptions view;
  Renderer r;
};

}  // namespace velk
