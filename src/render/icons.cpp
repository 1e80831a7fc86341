#include "render/icons.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <utility>

namespace velk {
namespace {

constexpr int kSize = 24;
constexpr double kPi = 3.14159265358979;

QPen Pen(QColor c, double width = 1.0) {
  QPen p(c, width);
  p.setJoinStyle(Qt::RoundJoin);
  p.setCapStyle(Qt::RoundCap);
  return p;
}

void DrawNew(QPainter& p) {
  // A blank sheet with a folded corner.
  QPolygonF sheet({{5.5, 2.5}, {14.5, 2.5}, {19.5, 7.5}, {19.5, 21.5}, {5.5, 21.5}});
  QLinearGradient g(5, 2, 19, 21);
  g.setColorAt(0, QColor(255, 255, 255));
  g.setColorAt(1, QColor(226, 232, 240));
  p.setBrush(g);
  p.setPen(Pen(QColor(80, 88, 100)));
  p.drawPolygon(sheet);
  p.setBrush(QColor(205, 212, 222));
  p.drawPolygon(QPolygonF({{14.5, 2.5}, {14.5, 7.5}, {19.5, 7.5}}));
}

void DrawOpen(QPainter& p) {
  // An open folder with a sheet inside.
  const QColor edge(140, 96, 16);
  p.setPen(Pen(edge));
  p.setBrush(QColor(222, 168, 52));
  p.drawPolygon(
      QPolygonF({{1.5, 5.5}, {8.5, 5.5}, {10.5, 7.5}, {19.5, 7.5}, {19.5, 19.5}, {1.5, 19.5}}));
  p.setPen(Pen(QColor(130, 130, 130)));
  p.setBrush(QColor(255, 255, 255));
  p.drawRect(QRectF(4.5, 4.5, 12, 9));
  QLinearGradient g(0, 10, 0, 20);
  g.setColorAt(0, QColor(255, 222, 120));
  g.setColorAt(1, QColor(238, 182, 60));
  p.setPen(Pen(edge));
  p.setBrush(g);
  p.drawPolygon(QPolygonF({{5.5, 10.5}, {22.5, 10.5}, {19.5, 19.5}, {1.5, 19.5}}));
}

void DrawSave(QPainter& p) {
  // A floppy disk: blue body, metal shutter at the top, white label below.
  p.setPen(Pen(QColor(20, 46, 104)));
  p.setBrush(QColor(48, 100, 196));
  QPainterPath body;
  body.moveTo(3.5, 3.5);
  body.lineTo(18.5, 3.5);
  body.lineTo(20.5, 5.5);
  body.lineTo(20.5, 20.5);
  body.lineTo(3.5, 20.5);
  body.closeSubpath();
  p.drawPath(body);
  p.setPen(Pen(QColor(110, 118, 130)));
  p.setBrush(QColor(214, 220, 228));
  p.drawRect(QRectF(7.5, 3.5, 9, 6));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(48, 100, 196));
  p.drawRect(QRectF(13, 4.5, 2, 4));
  p.setPen(Pen(QColor(120, 130, 150)));
  p.setBrush(QColor(255, 255, 255));
  p.drawRect(QRectF(6.5, 12.5, 11, 8));
  p.setPen(Pen(QColor(170, 176, 190)));
  p.drawLine(QPointF(8.5, 15.5), QPointF(15.5, 15.5));
  p.drawLine(QPointF(8.5, 17.5), QPointF(15.5, 17.5));
}

void DrawVertexDot(QPainter& p, QPointF c, double r) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0));
  p.drawEllipse(c, r, r);
}

void DrawConstruct(QPainter& p) {
  // Three vertices joined by links, and a pencil drawing towards the top one.
  const QPointF a(3.5, 20.5), b(17.5, 20.5), c(9.5, 11.5);
  p.setPen(Pen(QColor(0, 0, 0), 1.4));
  p.drawLine(a, b);
  p.drawLine(b, c);
  p.drawLine(c, a);
  for (QPointF v : {a, b, c}) DrawVertexDot(p, v, 2.2);

  p.save();
  p.translate(11.5, 9.5);
  p.rotate(-45);  // the pencil's axis points up and to the right
  p.setPen(Pen(QColor(60, 40, 10), 1.0));
  p.setBrush(QColor(246, 214, 160));
  p.drawPolygon(QPolygonF({{0, 0}, {4, -2.5}, {4, 2.5}}));  // sharpened wood
  p.setBrush(QColor(40, 40, 40));
  p.drawPolygon(QPolygonF({{0, 0}, {1.5, -0.95}, {1.5, 0.95}}));  // lead
  p.setBrush(QColor(245, 185, 30));
  p.drawRect(QRectF(4, -2.5, 8, 5));  // body
  p.setBrush(QColor(226, 110, 128));
  p.drawRect(QRectF(12, -2.5, 2.5, 5));  // eraser
  p.restore();
}

void DrawSimulate(QPainter& p) {
  // A play triangle.
  QLinearGradient g(6, 4, 20, 20);
  g.setColorAt(0, QColor(90, 210, 110));
  g.setColorAt(1, QColor(20, 140, 50));
  p.setPen(Pen(QColor(14, 96, 34), 1.2));
  p.setBrush(g);
  p.drawPolygon(QPolygonF({{6.5, 3.5}, {20.5, 12.0}, {6.5, 20.5}}));
}

void DrawWheel(QPainter& p, QPointF c, double r, double heading, double width) {
  p.setBrush(Qt::NoBrush);
  p.setPen(Pen(QColor(0, 160, 80), width));
  for (int k = 0; k < 3; ++k) {
    const double a = (heading + k * 120.0) * kPi / 180.0;
    p.drawLine(c, c + QPointF(r * std::sin(a), r * std::cos(a)));
  }
  p.setPen(Pen(QColor(0, 0, 0), width * 1.2));
  p.drawEllipse(c, r, r);
}

void DrawAddWheel(QPainter& p) {
  // A wheel with three spokes and a plus sign.
  const QPointF c(10, 14);
  DrawWheel(p, c, 7.5, 20, 1.4);
  DrawVertexDot(p, c, 2.0);
  const QPointF plus(18.5, 5.5);
  for (auto [colour, width] :
       {std::pair{QColor(255, 255, 255), 4.5}, std::pair{QColor(32, 96, 210), 2.4}}) {
    p.setPen(Pen(colour, width));
    p.drawLine(plus - QPointF(3.5, 0), plus + QPointF(3.5, 0));
    p.drawLine(plus - QPointF(0, 3.5), plus + QPointF(0, 3.5));
  }
}

void DrawDelete(QPainter& p) {
  // A red cross.
  for (auto [colour, width] :
       {std::pair{QColor(130, 0, 0), 4.6}, std::pair{QColor(232, 48, 40), 3.0}}) {
    p.setPen(Pen(colour, width));
    p.drawLine(QPointF(6, 6), QPointF(18, 18));
    p.drawLine(QPointF(18, 6), QPointF(6, 18));
  }
}

void DrawGlobals(QPainter& p) {
  // A gear with eight teeth.
  const QPointF c(12, 12);
  QPainterPath gear;
  constexpr int kTeeth = 8;
  for (int i = 0; i < kTeeth * 4; ++i) {
    // Per tooth: two points on the outer radius, two on the root radius.
    const double r = (i % 4 == 1 || i % 4 == 2) ? 10.0 : 7.4;
    const double a = (i - 0.5) * (2 * kPi / (kTeeth * 4));
    const QPointF pt = c + QPointF(r * std::cos(a), r * std::sin(a));
    if (i == 0)
      gear.moveTo(pt);
    else
      gear.lineTo(pt);
  }
  gear.closeSubpath();
  gear.addEllipse(c, 3.2, 3.2);
  gear.setFillRule(Qt::OddEvenFill);
  QRadialGradient g(c, 10);
  g.setColorAt(0, QColor(190, 196, 206));
  g.setColorAt(1, QColor(112, 120, 134));
  p.setPen(Pen(QColor(56, 62, 74), 1.0));
  p.setBrush(g);
  p.drawPath(gear);
}

void DrawContent(QPainter& p, Tool t) {
  switch (t) {
    case Tool::New:
      return DrawNew(p);
    case Tool::Open:
      return DrawOpen(p);
    case Tool::Save:
      return DrawSave(p);
    case Tool::Construct:
      return DrawConstruct(p);
    case Tool::Simulate:
      return DrawSimulate(p);
    case Tool::AddWheel:
      return DrawAddWheel(p);
    case Tool::Delete:
      return DrawDelete(p);
    case Tool::Globals:
      return DrawGlobals(p);
  }
}

QImage Transparent(int w, int h) {
  QImage img(w, h, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  return img;
}

// A sunken plate: darker face, shadow along the top and left, light along the bottom and
// right.
void DrawInsetPlate(QPainter& p) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(164, 168, 176));
  p.drawRoundedRect(QRectF(0, 0, kSize, kSize), 2.5, 2.5);
  p.setBrush(Qt::NoBrush);
  p.setPen(Pen(QColor(92, 96, 104), 1.0));
  p.drawLine(QPointF(1.5, 22.5), QPointF(1.5, 1.5));
  p.drawLine(QPointF(1.5, 1.5), QPointF(22.5, 1.5));
  p.setPen(Pen(QColor(228, 230, 234), 1.0));
  p.drawLine(QPointF(2.5, 22.5), QPointF(22.5, 22.5));
  p.drawLine(QPointF(22.5, 22.5), QPointF(22.5, 2.5));
}

// Grey, lighter and half transparent: the usual look of a control that cannot be used.
void Grey(QImage& img) {
  for (int y = 0; y < img.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      const QRgb c = line[x];
      const double lum = 0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c);
      const int g = static_cast<int>(std::nearbyint(100.0 + lum * 0.5));
      const int a = static_cast<int>(std::nearbyint(qAlpha(c) * 0.7));
      line[x] = qRgba(g, g, g, a);
    }
  }
}

}  // namespace

QImage ToolPicture(Tool t, PictureState st, double devicePixelRatio) {
  // Drawn at the screen's resolution: the same drawing in logical pixels on an image of
  // as many device pixels, never a scaled bitmap. At ratio 1 the picture is the 24 x 24 one.
  const int side = static_cast<int>(std::ceil(kSize * devicePixelRatio));
  QImage img = Transparent(side, side);
  img.setDevicePixelRatio(devicePixelRatio);
  {
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    if (st == PictureState::Pressed) {
      DrawInsetPlate(p);
      p.translate(1, 1);
    }
    DrawContent(p, t);
  }
  if (st == PictureState::Disabled) Grey(img);
  return img;
}

QImage AppIcon(int size) {
  if (size <= 0) return {};
  QImage img = Transparent(size, size);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size / 64.0, size / 64.0);

  // Sky tile with a strip of ground.
  QPainterPath tile;
  tile.addRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
  QLinearGradient sky(0, 2, 0, 62);
  sky.setColorAt(0, QColor(120, 178, 250));
  sky.setColorAt(1, QColor(226, 240, 255));
  p.fillPath(tile, sky);
  p.save();
  p.setClipPath(tile);
  p.fillRect(QRectF(0, 50, 64, 14), QColor(86, 160, 80));
  p.restore();
  p.setPen(Pen(QColor(40, 70, 120), 1.5));
  p.setBrush(Qt::NoBrush);
  p.drawPath(tile);

  // The bot: four vertices, five links (one a muscle, in red), two wheels on the ground.
  const QPointF a(15, 20), b(40, 11), c(46, 40), d(19, 40);
  p.setPen(Pen(QColor(0, 0, 0), 2.6));
  p.drawLine(a, b);
  p.drawLine(b, c);
  p.drawLine(c, d);
  p.drawLine(d, a);
  p.setPen(Pen(QColor(220, 30, 30), 2.6));
  p.drawLine(a, c);
  DrawWheel(p, d, 9.5, 30, 2.2);
  DrawWheel(p, c, 9.5, 75, 2.2);
  for (QPointF v : {a, b, c, d}) DrawVertexDot(p, v, 3.4);
  p.setPen(Pen(QColor(40, 65, 254), 1.6));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(b, 6, 6);  // the hover ring of the editor
  return img;
}

}  // namespace velk
