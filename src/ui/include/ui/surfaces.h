// The two visible drawing surfaces: the scene view Main and the strip cycleview. Each
// keeps a persistent image that the frame copies into it, and reports its mouse and
// key events to the window.
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

class QMouseEvent;
class QKeyEvent;
class QWheelEvent;

namespace velk {

// Button value of a mouse event (1 left, 2 right, 4 middle) and the modifier bits
// (1 Shift, 2 Ctrl, 4 Alt) as the scene handlers take them.
int buttonValue(Qt::MouseButton b);
int buttonsValue(Qt::MouseButtons b);
int shiftValue(Qt::KeyboardModifiers m);

class Surface : public QWidget {
  Q_OBJECT
 public:
  enum class MouseKind { Down, Move, Up };
  // kind, button (for Down/Up the button that changed, for Move the buttons held), shift, x, y
  std::function<void(MouseKind, int, int, float, float)> onMouse;
  // A key pressed: Qt's key code and the modifiers held.
  std::function<void(int key, Qt::KeyboardModifiers modifiers)> onKey;
  // The wheel turned over the drawing area at (x, y): Qt's angle units and the modifiers.
  std::function<void(QPoint angleDelta, Qt::KeyboardModifiers modifiers, float x, float y)> onWheel;

  // frameWidth: a flat frame of that many pixels around the drawing area.
  Surface(QWidget* parent, int frameWidth);

  // The surface's own image, as large as its drawing area; black until the first copy.
  QImage& image() { return image_; }
  // Copies a block of the source's pixels into the image at (0, 0), clipped. Returns
  // whether any pixel changed.
  bool copyFrom(const QImage& source) { return !copyFrom(source, source.rect()).isEmpty(); }
  // The same within area of the source (where alone it changed): returns the part of the
  // image that changed, in image coordinates.
  QRect copyFrom(const QImage& source, const QRect& area);
  // Repaints the part of the widget that shows that part of the image.
  void updateImageArea(const QRect& area) { update(area.translated(frame_, frame_)); }
  void resizeImage(int width, int height);

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  void report(MouseKind kind, int button, QMouseEvent* e);
  int frame_;
  QImage image_;
};

}  // namespace velk
