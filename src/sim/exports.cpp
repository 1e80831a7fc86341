#include "sim/exports.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "core/numtext.h"
#include "files/scene_writer.h"
#include "render/gif_encoder.h"
#include "render/picture_export.h"
#include "render/renderer.h"
#include "sim/output_file.h"

namespace velk {
namespace {

// One style for every message: "velk-sim: " and a lower-case start.
int writeFailed(std::string message) {
  if (!message.empty())
    message[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(message[0])));
  std::fprintf(stderr, "velk-sim: %s\n", message.c_str());
  return 1;
}

// The trace rows of one step: every live vertex slot in ascending order, its X and Y in
// the scene file's number text (so they read as --out writes them).
void appendTraceRows(std::string& out, unsigned long long step, const Document& doc) {
  const std::string s = std::to_string(step);
  for (int i = 1; i <= MaxVertices; ++i) {
    const Vertex& v = doc.Vertices[i];
    if (v.InUse != kTrue) continue;
    out += s;
    out += ',';
    out += std::to_string(i);
    out += ',';
    out += FormatSingle(std::isfinite(v.X) ? v.X : 0.0f);
    out += ',';
    out += FormatSingle(std::isfinite(v.Y) ? v.Y : 0.0f);
    out += '\n';
  }
}

// The next multiple of every after step.
unsigned long long nextMultiple(unsigned long long step, unsigned long long every) {
  return (step / every + 1) * every;
}

}  // namespace

int RunWithExports(Document& doc, const SimOptions& o, const PhysicsInputs& inputs) {
  // The window's scene right after start-up with this document: nothing hovered, picked
  // or selected, the start-up colours, the view of the given size.
  Scene scene;
  scene.doc = doc;
  SetViewGeometry(scene.view, o.width, o.height);

  // Every output is prepared before the first step, so that one that cannot be written
  // fails at once.
  std::string error;
  OutputFile png, gif, trace;
  if (!o.png.empty() && !png.open(o.png, &error)) return writeFailed(error);
  if (!o.gif.empty() && !gif.open(o.gif, &error)) return writeFailed(error);
  if (!o.trace.empty() && !trace.open(o.trace, &error)) return writeFailed(error);

  const bool pictures = !o.png.empty() || !o.gif.empty();
  Renderer renderer;
  if (pictures) {
    renderer.resizeBuffer(o.width, o.height);
    if (renderer.Buffer.isNull())
      return writeFailed("cannot hold a picture of " + std::to_string(o.width) + "x" +
                         std::to_string(o.height) + " pixels");
  }
  const ViewOptions view{.vertices = o.vertices, .links = o.links, .handles = o.handles};

  std::unique_ptr<GifEncoder> encoder;
  if (!o.gif.empty()) {
    const Rgb g = scene.view.GroundColour, rim = scene.view.RimColour;
    encoder = std::make_unique<GifEncoder>(
        [&gif](const unsigned char* data, std::size_t size) { return gif.write(data, size); },
        o.width, o.height, o.fps,
        ScenePalette(qRgb(g.r, g.g, g.b), qRgb(rim.r, rim.g, rim.b),
                     {renderer.VHoverVertex, renderer.VSelVertex}));
  }
  const unsigned long long gifEvery = o.every ? o.every : kDefaultGifEvery;
  const unsigned long long traceEvery = o.every ? o.every : kDefaultTraceEvery;

  std::string rows;
  if (!o.trace.empty()) rows = "step,vertex,x,y\n";
  unsigned long long step = 0;
  for (;;) {
    if (encoder && step % gifEvery == 0 &&
        !encoder->addFrame(DrawExportFrame(renderer, scene, view)))
      break;
    if (!o.trace.empty() && step % traceEvery == 0) {
      appendTraceRows(rows, step, scene.doc);
      if (rows.size() >= (1u << 16)) {
        trace.write(rows);
        rows.clear();
      }
    }
    if (step >= o.steps) break;
    unsigned long long next = o.steps;
    if (encoder) next = std::min(next, nextMultiple(step, gifEvery));
    if (!o.trace.empty()) next = std::min(next, nextMultiple(step, traceEvery));
    RunSteps(scene.doc, next - step, inputs);
    step = next;
  }
  if (encoder && !encoder->finish()) {
    // A failed write of the bytes is told as such; otherwise the encoder says what failed.
    if (gif.writeErrno() != 0)
      return writeFailed("cannot write " + o.gif + ": " + std::strerror(gif.writeErrno()));
    return writeFailed("cannot write " + o.gif + ": " + encoder->error());
  }
  if (!o.trace.empty()) trace.write(rows);
  if (!o.png.empty()) {
    const QByteArray bytes = PngBytes(DrawExportFrame(renderer, scene, view));
    if (bytes.isEmpty()) return writeFailed("cannot write " + o.png + ": the PNG encoder failed");
    png.write(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  }

  // The scene itself, when asked for.
  doc = scene.doc;
  std::optional<OutputFile> sceneOut;
  if (o.out == "-") {
    sceneOut.emplace();
    sceneOut->open("-", &error);
    sceneOut->write(SceneText(doc));
  }
  // Every output written out before any file is put in place: when one fails, none
  // appears (standard output and devices are written as the run goes).
  OutputFile* const outputs[] = {&png, &gif, &trace};
  for (OutputFile* f : outputs)
    if (!f->path().empty() && !f->finish(&error)) return writeFailed(error);
  if (sceneOut && !sceneOut->commit(&error)) return writeFailed(error);
  if (!o.out.empty() && o.out != "-" && !File_Save(doc, o.out, &error)) return writeFailed(error);
  for (OutputFile* f : outputs)
    if (!f->path().empty() && !f->place(&error)) return writeFailed(error);
  return 0;
}

}  // namespace velk
