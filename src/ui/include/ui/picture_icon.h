// The toolbar pictures as icons: a picture for each common device pixel ratio (1, 1.25,
// 1.5, 2 and 3), so that every screen gets one drawn at its own resolution, and with
// withDisabled the greyed picture for the disabled state. Each icon is made once in the
// program (the same icon is returned again), and its pictures are drawn when first asked
// for: a screen of ratio 1 draws those of ratio 1 alone. Every pixmap is the one that an
// icon holding all the pictures from the start gives.
#pragma once

#include <QIcon>

#include "render/icons.h"

namespace velk {

QIcon PictureIcon(Tool t, PictureState normal, bool withDisabled);

// The same icon with every picture drawn at once (what PictureIcon stands for).
QIcon FullPictureIcon(Tool t, PictureState normal, bool withDisabled);

}  // namespace velk
