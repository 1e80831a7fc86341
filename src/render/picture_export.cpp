#include "render/picture_export.h"

#include <zlib.h>

#include <QRgb>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace velk {
namespace {

void put32(QByteArray& out, std::uint32_t v) {
  const char b[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                     static_cast<char>(v >> 8), static_cast<char>(v)};
  out.append(b, 4);
}

// A PNG chunk: length, type, data, and the CRC of type and data.
void chunk(QByteArray& out, std::string_view type, const unsigned char* data, std::size_t size) {
  put32(out, static_cast<std::uint32_t>(size));
  const qsizetype start = out.size();
  out.append(type.data(), static_cast<qsizetype>(type.size()));
  if (size > 0) out.append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const auto* typed = reinterpret_cast<const unsigned char*>(out.constData() + start);
  put32(out, static_cast<std::uint32_t>(
                 crc32(crc32(0L, Z_NULL, 0), typed, static_cast<uInt>(size + type.size()))));
}

// Row y as PNG scanline bytes, filter type None (flat colours compress well without
// prediction): indices into palette, which grows by each new colour in order of first
// appearance; false when a 257th colour turns up. With rgb, 8-bit R, G, B instead.
bool Scanline(const QImage& image, int y, bool rgb, std::vector<QRgb>& palette,
              unsigned char* out) {
  const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
  const int w = image.width();
  *out++ = 0;
  if (rgb) {
    for (int x = 0; x < w; ++x) {
      *out++ = static_cast<unsigned char>(qRed(line[x]));
      *out++ = static_cast<unsigned char>(qGreen(line[x]));
      *out++ = static_cast<unsigned char>(qBlue(line[x]));
    }
    return true;
  }
  // Run by run: a scene picture is long stretches of one colour.
  for (int x = 0; x < w;) {
    const QRgb c = line[x] & 0xffffffu;
    int end = x + 1;
    while (end < w && (line[end] & 0xffffffu) == c) ++end;
    auto it = std::find(palette.begin(), palette.end(), c);
    if (it == palette.end()) {
      if (palette.size() == 256) return false;
      it = palette.insert(palette.end(), c);
    }
    std::memset(out + x, static_cast<int>(it - palette.begin()), static_cast<std::size_t>(end - x));
    x = end;
  }
  return true;
}

// The scanlines of the whole image through deflate, a few rows at a time so that no copy
// of the whole picture is made; false when a palette picture meets a 257th colour. zlib
// level 1: the flat colours of a scene picture pack well at the fastest level.
bool Deflated(const QImage& image, bool rgb, std::vector<QRgb>& palette,
              std::vector<unsigned char>& packed) {
  z_stream z{};
  if (deflateInit2(&z, 1, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
  const std::size_t rowBytes = static_cast<std::size_t>(image.width()) * (rgb ? 3 : 1) + 1;
  constexpr int kRowsAtOnce = 16;
  std::vector<unsigned char> rows(rowBytes * kRowsAtOnce);
  unsigned char chunkOut[1 << 15];
  bool ok = true;
  for (int y = 0; y < image.height() && ok; y += kRowsAtOnce) {
    const int n = std::min(kRowsAtOnce, image.height() - y);
    for (int i = 0; i < n && ok; ++i)
      ok = Scanline(image, y + i, rgb, palette, rows.data() + i * rowBytes);
    z.next_in = rows.data();
    z.avail_in = static_cast<uInt>(rowBytes * n);
    const int flush = y + n >= image.height() ? Z_FINISH : Z_NO_FLUSH;
    int r = Z_OK;
    while (ok) {
      z.next_out = chunkOut;
      z.avail_out = sizeof chunkOut;
      r = deflate(&z, flush);
      if (r == Z_STREAM_ERROR) ok = false;
      packed.insert(packed.end(), chunkOut, chunkOut + (sizeof chunkOut - z.avail_out));
      if (flush == Z_FINISH ? r == Z_STREAM_END : z.avail_out != 0) break;
    }
  }
  deflateEnd(&z);
  return ok;
}

}  // namespace

const QImage& DrawExportFrame(Renderer& renderer, const Scene& scene, const ViewOptions& options) {
  renderer.drawScene(scene, options, [] {});
  return renderer.Buffer;
}

QByteArray PngBytes(const QImage& picture) {
  if (picture.isNull()) return {};
  const QImage image =
      picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32
          ? picture
          : picture.convertToFormat(QImage::Format_RGB32);
  // A picture of at most 256 colours (every scene picture) is stored with its exact
  // palette, one byte a pixel; any other as 8-bit RGB. Either way no pixel changes.
  std::vector<QRgb> palette;
  std::vector<unsigned char> packed;
  bool indexed = true;
  if (!Deflated(image, false, palette, packed)) {
    indexed = false;
    palette.clear();
    packed.clear();
    if (!Deflated(image, true, palette, packed)) return {};
  }
  const std::size_t packedSize = packed.size();

  QByteArray out;
  out.reserve(static_cast<qsizetype>(packedSize + 3 * palette.size() + 128));
  out.append("\x89PNG\r\n\x1a\n", 8);
  unsigned char header[13] = {};
  const auto be32 = [](unsigned char* p, std::uint32_t v) {
    p[0] = static_cast<unsigned char>(v >> 24);
    p[1] = static_cast<unsigned char>(v >> 16);
    p[2] = static_cast<unsigned char>(v >> 8);
    p[3] = static_cast<unsigned char>(v);
  };
  be32(header, static_cast<std::uint32_t>(image.width()));
  be32(header + 4, static_cast<std::uint32_t>(image.height()));
  header[8] = 8;                // bits per sample or index
  header[9] = indexed ? 3 : 2;  // palette or RGB
  chunk(out, "IHDR", header, sizeof header);
  if (indexed) {
    std::vector<unsigned char> plte;
    for (QRgb c : palette) {
      plte.push_back(static_cast<unsigned char>(qRed(c)));
      plte.push_back(static_cast<unsigned char>(qGreen(c)));
      plte.push_back(static_cast<unsigned char>(qBlue(c)));
    }
    chunk(out, "PLTE", plte.data(), plte.size());
  }
  chunk(out, "IDAT", packed.data(), packedSize);
  chunk(out, "IEND", nullptr, 0);
  return out;
}

}  // namespace velk
