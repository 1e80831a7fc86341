// A full scene for the renderer's tests and benchmark: every one of the 200 vertex and
// 200 link slots live, 20 wheels, every link a muscle, several phases, a hovered and a
// picked link, a hovered, a current and some selected vertices.
#pragma once

#include "core/model.h"

namespace velk {

// A 20 x 10 grid of vertices, 28 pixels apart across and 25 up (or, spread, stretched
// over the whole view), the bottom row on wheels of radius 12; links join horizontal
// neighbours (190) and the left column (10).
inline Scene FullScene(int viewWidth, int viewHeight, bool spread = false) {
  Scene s;
  SetViewGeometry(s, viewWidth, viewHeight);
  const float dx = spread ? (viewWidth - 80) / 19.0f : 28.0f;
  const float dy = spread ? (viewHeight - 40) / 9.0f : 25.0f;
  int n = 0;
  for (int row = 0; row < 10; ++row) {
    for (int col = 0; col < 20; ++col) {
      Vertex& v = s.Vertices[++n];
      v.InUse = kTrue;
      v.X = 40.0f + dx * col + 0.25f * row;
      v.Y = 14.0f + dy * row + 0.5f * (col % 3);
      v.phase = static_cast<std::uint8_t>((row + col) % 5);
      s.Selected[n] = toFlag(n % 37 == 0);
      if (row == 0) {
        v.HasWheel = kTrue;
        v.Radius = 12;
        v.heading = 17.0f * col;
      }
    }
  }
  int k = 0;
  auto addLink = [&](int a, int b) {
    Link& l = s.Links[++k];
    l.InUse = kTrue;
    l.id1 = static_cast<std::int16_t>(a);
    l.id2 = static_cast<std::int16_t>(b);
    l.timing = static_cast<std::int16_t>((k * 37) % 200);
    l.pspan = static_cast<std::int16_t>(10 + (k * 13) % 50);
    l.stren = static_cast<float>((k * 7) % 26 - 10);
    l.phase = static_cast<std::uint8_t>(k % 5);
  };
  for (int row = 0; row < 10; ++row)
    for (int col = 0; col < 19; ++col) addLink(row * 20 + col + 1, row * 20 + col + 2);
  for (int row = 0; row < 10; ++row) addLink(row * 20 + 1, ((row + 1) % 10) * 20 + 1);
  s.VertexCount = 200;
  s.CyclePos = 120;
  s.DragState = LinkPicked;
  s.CurrentLink = 7;
  s.HoverLink = 30;
  s.HoverVertex = 45;
  s.CurrentVertex = 46;
  return s;
}

}  // namespace velk
