#include "render/picture_export.h"

#include <QBuffer>

namespace velk {

const QImage& DrawExportFrame(Renderer& r, Scene& s, const ViewOptions& view) {
  UpdateLinkHandles(s);
  r.drawScene(s, view, [] {});
  return r.Buffer;
}

QByteArray PngBytes(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // Qt maps quality 0..100 onto zlib levels 9..0; a picture of a few flat colours is
  // nearly as small at a fast level.
  constexpr int kQuality = 80;
  if (!image.save(&buffer, "PNG", kQuality)) return {};
  return bytes;
}

}  // namespace velk
