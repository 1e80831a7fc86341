#include "exports.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "core/camera_moves.h"
#include "core/numtext.h"
#include "files/scene_writer.h"
#include "output_file.h"
#include "output_notes.h"
#include "render/gif_encoder.h"
#include "render/picture_export.h"
#include "render/renderer.h"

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
// the scene file's number text (so they read as --out writes them; a position that is not
// finite is written as 0 and counted in nonFinite).
void appendTraceRows(std::string& out, unsigned long long step, const Document& doc,
                     long long& nonFinite) {
  const std::string s = std::to_string(step);
  for (int i = 1; i <= MaxVertices; ++i) {
    const Vertex& v = doc.Vertices[i];
    if (v.InUse != kTrue) continue;
    out += s;
    out += ',';
    out += std::to_string(i);
    out += ',';
    nonFinite += !std::isfinite(v.X) + !std::isfinite(v.Y);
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

// The outputs of a run with pictures or a trace, and what draws them.
struct ExportRun {
  OutputFile png, gif, trace;
  long long traceNonFinite = 0;  // positions the trace wrote as 0
  Renderer renderer;
  ViewOptions view;
  std::unique_ptr<GifEncoder> encoder;  // with --gif
  unsigned long long gifEvery = 0, traceEvery = 0;
  std::string rows;  // trace rows not yet written
};

// Prepares every output before the first step, so that one that cannot be written fails
// at once; sizes the pictures and starts the GIF. Returns 0 or the exit status.
int startExports(ExportRun& run, const Scene& scene, const SimOptions& o) {
  std::string error;
  if (!o.png.empty() && !run.png.open(o.png, &error)) return writeFailed(error);
  if (!o.gif.empty() && !run.gif.open(o.gif, &error)) return writeFailed(error);
  if (!o.trace.empty() && !run.trace.open(o.trace, &error)) return writeFailed(error);

  const bool pictures = !o.png.empty() || !o.gif.empty();
  if (pictures) {
    run.renderer.resizeBuffer(o.width, o.height);
    if (run.renderer.Buffer.isNull())
      return writeFailed("cannot hold a picture of " + std::to_string(o.width) + "x" +
                         std::to_string(o.height) + " pixels");
  }
  run.view = ViewOptions{.vertices = o.vertices, .links = o.links, .handles = o.handles};

  if (!o.gif.empty()) {
    const Rgb g = scene.view.GroundColour, rim = scene.view.RimColour;
    run.encoder = std::make_unique<GifEncoder>(
        [&gif = run.gif](const unsigned char* data, std::size_t size) {
          return gif.write(data, size);
        },
        o.width, o.height, o.fps,
        ScenePalette(qRgb(g.r, g.g, g.b), qRgb(rim.r, rim.g, rim.b),
                     {run.renderer.VHoverVertex, run.renderer.VSelVertex}));
  }
  run.gifEvery = o.every ? o.every : kDefaultGifEvery;
  run.traceEvery = o.every ? o.every : kDefaultTraceEvery;
  if (!o.trace.empty()) run.rows = "step,vertex,x,y\n";
  return 0;
}

// Runs n steps; with --follow the camera follows the bot after each, as the window's does.
void advance(Scene& scene, unsigned long long n, const SimOptions& o, const PhysicsInputs& inputs) {
  if (!o.follow) {
    RunSteps(scene.doc, n, inputs);
    return;
  }
  // One step at a time gives the same bits as n at once.
  for (unsigned long long i = 0; i < n; ++i) {
    RunSteps(scene.doc, 1, inputs);
    FollowBot(scene.view, scene.doc, inputs.walls);
  }
}

// Runs the steps, a GIF frame and trace rows at each of their steps from 0; stops adding
// frames at the first the encoder refuses (endPictures tells why).
void runRecorded(ExportRun& run, Scene& scene, const SimOptions& o, const PhysicsInputs& inputs) {
  unsigned long long step = 0;
  if (o.follow) FollowBot(scene.view, scene.doc, inputs.walls);  // from step 0 on
  for (;;) {
    if (run.encoder && step % run.gifEvery == 0 &&
        !run.encoder->addFrame(DrawExportFrame(run.renderer, scene, run.view)))
      break;
    if (!o.trace.empty() && step % run.traceEvery == 0) {
      appendTraceRows(run.rows, step, scene.doc, run.traceNonFinite);
      if (run.rows.size() >= (1u << 16)) {
        run.trace.write(run.rows);
        run.rows.clear();
      }
    }
    if (step >= o.steps) break;
    unsigned long long next = o.steps;
    if (run.encoder) next = std::min(next, nextMultiple(step, run.gifEvery));
    if (!o.trace.empty()) next = std::min(next, nextMultiple(step, run.traceEvery));
    advance(scene, next - step, o, inputs);
    step = next;
  }
}

// Ends the GIF, writes the last trace rows and the PNG of the last step. Returns 0 or the
// exit status.
int endPictures(ExportRun& run, Scene& scene, const SimOptions& o) {
  if (run.encoder && !run.encoder->finish()) {
    // A failed write of the bytes is told as such; otherwise the encoder says what failed.
    if (run.gif.writeErrno() != 0)
      return writeFailed("cannot write " + o.gif + ": " + std::strerror(run.gif.writeErrno()));
    return writeFailed("cannot write " + o.gif + ": " + run.encoder->error());
  }
  if (!o.trace.empty()) run.trace.write(run.rows);
  if (!o.png.empty()) {
    const QByteArray bytes = PngBytes(DrawExportFrame(run.renderer, scene, run.view));
    if (bytes.isEmpty()) return writeFailed("cannot write " + o.png + ": the PNG encoder failed");
    run.png.write(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  }
  return 0;
}

// Writes the scene when asked for, then puts every output in place: each is written out
// before any file is put in place, so that when one fails none appears (standard output
// and devices are written as the run goes). Returns 0 or the exit status.
int placeOutputs(ExportRun& run, const Document& doc, const SimOptions& o) {
  std::string error;
  std::optional<OutputFile> sceneOut;
  if (o.out == "-") {
    sceneOut.emplace();
    sceneOut->open("-", &error);
    sceneOut->write(SceneText(doc));
  }
  OutputFile* const outputs[] = {&run.png, &run.gif, &run.trace};
  for (OutputFile* f : outputs)
    if (!f->path().empty() && !f->finish(&error)) return writeFailed(error);
  if (sceneOut && !sceneOut->commit(&error)) return writeFailed(error);
  if (!o.out.empty() && o.out != "-" && !File_Save(doc, o.out, &error)) return writeFailed(error);
  for (OutputFile* f : outputs)
    if (!f->path().empty() && !f->place(&error)) return writeFailed(error);
  if (!o.out.empty()) TellNonFinite(o.out, doc);
  if (!o.trace.empty()) TellNonFiniteTrace(o.trace, run.traceNonFinite);
  return 0;
}

}  // namespace

int RunWithExports(Document& doc, const SimOptions& o, const PhysicsInputs& inputs) {
  // The window's scene right after start-up with this document: nothing hovered, picked
  // or selected, the start-up colours, the view of the given size with the camera at home
  // but for --zoom. The pictures show the walls of the run (the ground marks of a run
  // without them); the scene written keeps the walls it was loaded with.
  Scene scene;
  scene.doc = doc;
  scene.doc.SideWalls = inputs.walls;
  SetViewGeometry(scene.view, o.width, o.height);
  scene.view.camera.zoom = o.zoom;

  ExportRun run;
  if (const int status = startExports(run, scene, o)) return status;
  runRecorded(run, scene, o, inputs);
  if (const int status = endPictures(run, scene, o)) return status;

  // The scene itself, when asked for.
  const bool loadedWalls = doc.SideWalls;
  doc = scene.doc;
  doc.SideWalls = loadedWalls;
  return placeOutputs(run, doc, o);
}

}  // namespace velk
