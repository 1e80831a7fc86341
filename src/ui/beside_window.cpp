#include "ui/beside_window.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <array>

namespace velk {
namespace {

// The rectangle of that size at topLeft, moved inside the area as far as it fits: its left
// and top edges stay inside when it is larger than the area.
QRect Inside(QPoint topLeft, const QSize& size, const QRect& area) {
  const int x = std::max(area.left(), std::min(topLeft.x(), area.right() + 1 - size.width()));
  const int y = std::max(area.top(), std::min(topLeft.y(), area.bottom() + 1 - size.height()));
  return QRect(QPoint(x, y), size);
}

long long Covered(const QRect& a, const QRect& b) {
  const QRect both = a.intersected(b);
  return both.isEmpty() ? 0 : static_cast<long long>(both.width()) * both.height();
}

}  // namespace

QRect PlaceBesideWindow(const QRect& window, const QRect& view, const QSize& frame,
                        const QRect& area) {
  // Right, left, below, above: of the window's frame, then of the scene view.
  std::array<QRect, 8> spots;
  for (int around = 0; around < 2; ++around) {
    const QRect& r = around == 0 ? window : view;
    const std::array<QPoint, 4> corners = {
        QPoint(r.right() + 1, r.top()), QPoint(r.left() - frame.width(), r.top()),
        QPoint(r.left(), r.bottom() + 1), QPoint(r.left(), r.top() - frame.height())};
    for (int side = 0; side < 4; ++side)
      spots[around * 4 + side] = Inside(corners[side], frame, area);
  }
  for (const QRect& spot : spots)
    if (!spot.intersects(window)) return spot;
  for (const QRect& spot : spots)
    if (!spot.intersects(view)) return spot;
  return *std::min_element(spots.begin(), spots.end(), [&](const QRect& a, const QRect& b) {
    return Covered(a, view) < Covered(b, view);
  });
}

QMargins FrameMargins(const QWidget& window) {
  const QRect frame = window.frameGeometry();
  const QRect client = window.geometry();
  return QMargins(client.left() - frame.left(), client.top() - frame.top(),
                  frame.right() - client.right(), frame.bottom() - client.bottom());
}

void MoveBesideWindow(QWidget& tool, const char* viewName) {
  const QWidget* parent = tool.parentWidget();
  const QWidget* window = parent ? parent->window() : nullptr;
  if (!window) return;
  const QWidget* view = window->findChild<QWidget*>(QString::fromLatin1(viewName));
  const QRect viewRect =
      view ? QRect(view->mapToGlobal(QPoint(0, 0)), view->size()) : window->frameGeometry();
  // A window that has not been shown has no frame yet: the main window's is the best guess.
  const QMargins own = FrameMargins(tool);
  const QMargins margins = own.isNull() ? FrameMargins(*window) : own;
  const QScreen* screen = window->screen();
  if (!screen) return;
  const QRect placed = PlaceBesideWindow(window->frameGeometry(), viewRect,
                                         tool.size().grownBy(margins), screen->availableGeometry());
  tool.move(placed.topLeft());  // a window's position is that of its frame
}

}  // namespace velk
