// Pictures of a scene without a window: the frame the Main view would show, drawn by the
// one renderer, and its PNG bytes.
#pragma once

#include <QByteArray>
#include <QImage>

#include "core/model.h"
#include "render/renderer.h"

namespace velk {

// Draws the scene into renderer.Buffer, which must already have the view's size, as the
// window draws its frame; no yields. Returns renderer.Buffer.
const QImage& DrawExportFrame(Renderer& renderer, const Scene& scene, const ViewOptions& options);

// The image as a PNG file's bytes, every pixel as it is: with the picture's own palette
// when it has at most 256 colours, else 8-bit RGB; no alpha. Empty when zlib fails.
QByteArray PngBytes(const QImage& image);

}  // namespace velk
