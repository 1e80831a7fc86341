// The toolbar pictures and the window icon, drawn in code so that they stay sharp and
// need no image files.
#pragma once

#include <QImage>

namespace velk {

enum class Tool { New, Open, Save, Construct, Simulate, AddWheel, Delete, Globals };
enum class PictureState { Normal, Pressed, Disabled };

// 24 x 24 logical pixels (devicePixelRatio times as many device pixels, drawn at that
// resolution), Format_ARGB32 with a transparent background. Normal: the picture itself;
// Pressed: on a darker inset plate, moved one pixel down and right; Disabled: greyed and
// faded. Every tool has all three.
QImage ToolPicture(Tool t, PictureState st, double devicePixelRatio = 1.0);

// The window and desktop icon: a small soft-body bot on two wheels, size x size pixels,
// Format_ARGB32 (a null image when size is not positive).
QImage AppIcon(int size);

}  // namespace velk
