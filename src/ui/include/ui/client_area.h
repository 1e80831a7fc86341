// The fixed measures of the window's client area, its panel colour and font, the client
// area itself, and the one conversion of the program's UTF-8 texts into Qt strings.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <string_view>

class QMainWindow;
class QWidget;

namespace velk {

class Surface;

inline constexpr int kClientWidth = 640;  // the client area below the menu bar, pixels
inline constexpr int kClientHeight = 473;
inline constexpr int kMainHeight = 341;         // the scene view at the top of the client area
inline const QColor kLightGrey(192, 192, 192);  // background of the client area and panels

inline QString qs(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}

// The window's font: a compact sans serif at 11 pixels, so that the captions fit their
// fixed boxes.
QFont WindowFont();

// The window's central widget: the client area, of the fixed size, in the panel colour,
// with the scene view Main at its top. The control panel goes below the view.
struct ClientArea {
  QWidget* widget;
  Surface* sceneView;  // Main
};
ClientArea BuildClientArea(QMainWindow* window);

}  // namespace velk
