// The fixed measures of the window's client area, its panel colour, and the one
// conversion of the program's UTF-8 texts into Qt strings.
#pragma once

#include <QColor>
#include <QString>
#include <string_view>

namespace velk {

inline constexpr int kClientWidth = 640;  // the client area below the menu bar, pixels
inline constexpr int kClientHeight = 473;
inline constexpr int kMainHeight = 341;         // the scene view at the top of the client area
inline const QColor kLightGrey(192, 192, 192);  // background of the client area and panels

inline QString qs(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}

}  // namespace velk
