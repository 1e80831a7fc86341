#include "ui/surfaces.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cstring>

namespace velk {

int buttonValue(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton:
      return 1;
    case Qt::RightButton:
      return 2;
    case Qt::MiddleButton:
      return 4;
    default:
      return 0;
  }
}

int buttonsValue(Qt::MouseButtons b) {
  return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) |
         (b & Qt::MiddleButton ? 4 : 0);
}

int shiftValue(Qt::KeyboardModifiers m) {
  return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
         (m & Qt::AltModifier ? 4 : 0);
}

Surface::Surface(QWidget* parent, int frameWidth) : QWidget(parent), frame_(frameWidth) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
}

void Surface::resizeImage(int width, int height) {
  if (image_.width() == width && image_.height() == height) return;
  image_ = QImage(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
  image_.fill(Qt::black);
}

QRect Surface::copyFrom(const QImage& source, const QRect& area) {
  // A plain block copy of the overlapping rows, as a SRCCOPY blit does. Rows that are
  // already the same are left alone, so an unchanged picture costs no repaint.
  const QRect a = area.intersected(source.rect()).intersected(image_.rect());
  if (a.isEmpty()) return {};
  if (source.format() != image_.format()) {
    QPainter p(&image_);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(a.topLeft(), source, a);
    return a;
  }
  const size_t bytes = static_cast<size_t>(a.width()) * 4;
  const size_t offset = static_cast<size_t>(a.left()) * 4;
  int first = -1, last = -1;
  for (int y = a.top(); y <= a.bottom(); ++y) {
    const uchar* from = source.constScanLine(y) + offset;
    // constScanLine first: a row that is already the same does not detach the image.
    if (std::memcmp(image_.constScanLine(y) + offset, from, bytes) == 0) continue;
    std::memcpy(image_.scanLine(y) + offset, from, bytes);
    if (first < 0) first = y;
    last = y;
  }
  if (first < 0) return {};
  return QRect(a.left(), first, a.width(), last - first + 1);
}

void Surface::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  if (frame_ > 0) {
    p.setPen(QColor(128, 128, 128));
    p.drawRect(0, 0, width() - 1, height() - 1);
    p.setClipRect(frame_, frame_, width() - 2 * frame_, height() - 2 * frame_);
    p.drawImage(frame_, frame_, image_);
    return;
  }
  // No frame: the painter is clipped to the part to repaint (what changed, or what the
  // window system exposed). The whole image is placed at once, so that at any device pixel
  // ratio each device pixel samples the same image pixel (nearest neighbour, the painter's
  // default) whichever part is repainted.
  const QRect r = e->rect();
  if (!image_.rect().contains(r)) p.fillRect(r, Qt::black);  // beyond a smaller image
  p.drawImage(0, 0, image_);
}

void Surface::report(MouseKind kind, int button, QMouseEvent* e) {
  if (!onMouse) return;
  const QPointF pos = e->position();
  onMouse(kind, button, shiftValue(e->modifiers()), static_cast<float>(pos.x() - frame_),
          static_cast<float>(pos.y() - frame_));
}

void Surface::mousePressEvent(QMouseEvent* e) {
  report(MouseKind::Down, buttonValue(e->button()), e);
}
void Surface::mouseMoveEvent(QMouseEvent* e) {
  report(MouseKind::Move, buttonsValue(e->buttons()), e);
}
void Surface::mouseReleaseEvent(QMouseEvent* e) {
  report(MouseKind::Up, buttonValue(e->button()), e);
}

void Surface::wheelEvent(QWheelEvent* e) {
  if (!onWheel) {
    e->ignore();
    return;
  }
  const QPointF pos = e->position();
  onWheel(e->angleDelta(), e->modifiers(), static_cast<float>(pos.x() - frame_),
          static_cast<float>(pos.y() - frame_));
  e->accept();
}

void Surface::keyPressEvent(QKeyEvent* e) {
  if (onKey) onKey(e->key(), e->modifiers());
  QWidget::keyPressEvent(e);
}

}  // namespace velk
