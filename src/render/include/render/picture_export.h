// Pictures of a scene without a window: the frame the Main view would show, drawn by the
// one renderer, and its PNG bytes.
#pragma once

#include <QByteArray>
#include <QImage>

#include "core/model.h"
#include "render/renderer.h"

namespace velk {

// Places the link handles (as the window does before each frame) and draws the scene
// into r.Buffer, which must already have the view's size; no yields. Returns r.Buffer.
const QImage& DrawExportFrame(Renderer& r, Scene& s, const ViewOptions& view);

// The image as a PNG file's bytes (8-bit RGB, no alpha, fast zlib level); empty when the
// encoder fails.
QByteArray PngBytes(const QImage& image);

}  // namespace velk
