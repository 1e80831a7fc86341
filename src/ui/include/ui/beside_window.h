// Where a tool window opens so that it leaves the main window's scene in sight: beside the
// main window where the screen has room, else where it covers the least of the scene view.
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace velk {

// The frame rectangle, of that frame size, for a tool window on the screen area `area`
// (its available geometry) beside the main window's frame `window`, whose scene view is
// `view` (both in screen coordinates). In order of preference, each spot moved inside the
// area where it reaches past an edge: right of the frame, left of it, below it, above it
// (the top or left edges aligned), then the same four spots around the scene view. The
// first spot that does not overlap the frame wins; failing that, the first that leaves the
// scene view free; failing that, the one that covers the least of it.
QRect PlaceBesideWindow(const QRect& window, const QRect& view, const QSize& frame,
                        const QRect& area);

// The margins of a top-level widget's frame around its client area (none before it has a
// window of the platform's).
QMargins FrameMargins(const QWidget& window);

// Moves the top-level widget `tool` beside its parent's window as PlaceBesideWindow puts
// it, on the screen of that window; the scene view is the window's child of that object
// name, the whole window when it has none. While `tool` has no frame yet (before it is
// first shown) its frame is taken to be as wide as the window's.
void MoveBesideWindow(QWidget& tool, const char* viewName);

}  // namespace velk
