// The full scene of the renderer's tests and benchmark: every one of the 200 vertex and
// 200 link slots live, 20 wheels, every link a muscle, several phases, a hovered and a
// picked link, a hovered, a current and some selected vertices. It carries what a scene
// file cannot (selection, hover, headings, the cycle position) and its layout follows the
// view size; the physics and file benchmarks load tests/shared/full.velk instead.
#pragma once

#include "core/model.h"
#include "support/scene_builder.h"

namespace velk {

// A 20 x 10 grid of vertices, 28 pixels apart across and 25 up (or, spread, stretched
// over the whole view), the bottom row on wheels of radius 12; links join horizontal
// neighbours (190) and the left column (10). Links have rest length and stiffness 0.
inline Scene MarkedFullScene(int viewWidth, int viewHeight, bool spread = false) {
  Scene s;
  SetViewGeometry(s.view, viewWidth, viewHeight);
  const float dx = spread ? (viewWidth - 80) / 19.0f : 28.0f;
  const float dy = spread ? (viewHeight - 40) / 9.0f : 25.0f;
  int n = 0;
  for (int row = 0; row < 10; ++row) {
    for (int col = 0; col < 20; ++col) {
      const bool wheel = row == 0;
      VertexAt(s.doc, ++n,
               {.X = 40.0f + dx * col + 0.25f * row,
                .Y = 14.0f + dy * row + 0.5f * (col % 3),
                .Radius = wheel ? 12 : 0,
                .heading = wheel ? 17.0f * col : 0.0f,
                .phase = (row + col) % 5});
      s.interaction.Selected[n] = toFlag(n % 37 == 0);
    }
  }
  int k = 0;
  auto addLink = [&](int a, int b) {
    ++k;
    LinkAt(s.doc, k,
           {.id1 = a,
            .id2 = b,
            .timing = (k * 37) % 200,
            .pspan = 10 + (k * 13) % 50,
            .stren = static_cast<float>((k * 7) % 26 - 10),
            .phase = k % 5});
  };
  for (int row = 0; row < 10; ++row)
    for (int col = 0; col < 19; ++col) addLink(row * 20 + col + 1, row * 20 + col + 2);
  for (int row = 0; row < 10; ++row) addLink(row * 20 + 1, ((row + 1) % 10) * 20 + 1);
  s.doc.VertexCount = 200;
  s.doc.CyclePos = 120;
  s.interaction.DragState = LinkPicked;
  s.interaction.CurrentLink = 7;
  s.interaction.HoverLink = 30;
  s.interaction.HoverVertex = 45;
  s.interaction.CurrentVertex = 46;
  return s;
}

}  // namespace velk
