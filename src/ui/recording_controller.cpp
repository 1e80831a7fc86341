/*
 * Writes the renderer's picture to a PNG file on request and runs at most one GIF recording at a
 * time. A set recorder_ is what marks a recording as running; the menu entry's check and the
 * status line's mark are switched together with it. While it is set, offered frames pass to the
 * recorder, and followMode compares the scene's mode and load count with those noted at the start,
 * to change the rate or end the recording.
 */
#include "ui/recording_controller.h"

#include <QAction>
#include <QSaveFile>

#include "render/gif_encoder.h"
#include "render/picture_export.h"
#include "ui/run_recorder.h"
#include "ui/status_line.h"

namespace velk {
namespace {

// Real time: every other frame of Simulate mode (25 ms each) at 20 frames per second,
// every third of Construct mode (15 ms) at 22.
struct Rate {
  // One frame in every is kept, and the file plays at fps: for Construct mode 3 x 15 ms is 45 ms a
  // frame, about 22.2 a second, hence 22.
  int every, fps;
};
Rate rateOf(std::uint8_t mode) { return mode == SimulateMode ? Rate{2, 20} : Rate{3, 22}; }

}  // namespace

RecordingController::RecordingController(QAction* entry, Context context)
    : entry_(entry), c_(std::move(context)) {}

// Defined where RunRecorder is a complete type, as the unique_ptr needs. A recording still running
// is finished by the recorder's own destructor, with no error shown.
RecordingController::~RecordingController() = default;

void RecordingController::exportPicture() {
  FileDialogs& dialogs = c_.dialogs();
  const std::string name = dialogs.savePictureName(
      c_.files.start(FileBox::Picture), "Export Picture", "PNG Images (*.png);;All Files (*)");
  const QImage& picture = c_.renderer.Buffer;
  // A cancelled dialog gives an empty name; nothing is remembered or written then, nor before
  // there is a picture.
  if (name.empty() || picture.isNull()) return;
  c_.files.chosen(FileBox::Picture, name);
  QSaveFile out(QString::fromStdString(name));
  const QByteArray png = PngBytes(picture);
  // QSaveFile replaces the target only in commit(), so a failure in an earlier step leaves an
  // existing file as it was.
  if (png.isEmpty() || !out.open(QIODevice::WriteOnly) || out.write(png) != png.size() ||
      !out.commit())
    dialogs.reportError("Export Picture",
                        "Cannot write " + name + ": " + out.errorString().toStdString());
}

void RecordingController::toggle() {
  if (recorder_) {
    stop();
    return;
  }
  entry_->setChecked(false);  // checked only once a recording runs
  FileDialogs& dialogs = c_.dialogs();
  const std::string name = dialogs.savePictureName(c_.files.start(FileBox::Recording), "Record Run",
                                                   "GIF Animations (*.gif);;All Files (*)");
  const QImage& frame = c_.renderer.Buffer;
  if (name.empty() || frame.isNull()) return;
  c_.files.chosen(FileBox::Recording, name);
  const Rate rate = rateOf(c_.scene.doc.EditMode);
  const Rgb g = c_.scene.view.GroundColour, rim = c_.scene.view.RimColour;
  // Kept local until start succeeds, so that a failed start leaves recorder_ null and the entry
  // unchecked.
  auto recorder = std::make_unique<RunRecorder>();
  std::string error;
  if (!recorder->start(name, frame.width(), frame.height(), rate.every, rate.fps,
                       ScenePalette(qRgb(g.r, g.g, g.b), qRgb(rim.r, rim.g, rim.b),
                                    {c_.renderer.VHoverVertex, c_.renderer.VSelVertex}),
                       &error)) {
    dialogs.reportError("Record Run", error);
    return;
  }
  recorder_ = std::move(recorder);
  recordedMode_ = c_.scene.doc.EditMode;
  recordedLoads_ = c_.scene.loads;
  entry_->setChecked(true);
  c_.status.setMark(StatusMark::Recording, true);
}

void RecordingController::stop() {
  if (!recorder_) return;
  // Taken out of the member first: offer or followMode, if called while the error dialog is up,
  // finds no recording and returns.
  std::unique_ptr<RunRecorder> recorder = std::move(recorder_);
  entry_->setChecked(false);
  c_.status.setMark(StatusMark::Recording, false);
  std::string error;
  if (!recorder->stop(&error)) c_.dialogs().reportError("Record Run", error);
}

void RecordingController::followMode() {
  if (!recorder_) return;
  // Tested before the mode, since a load ends the recording whatever mode the new scene is in.
  if (c_.scene.loads != recordedLoads_) {
    stop();  // the recording was of the scene the load replaced
    return;
  }
  if (c_.scene.doc.EditMode == recordedMode_) return;
  recordedMode_ = c_.scene.doc.EditMode;
  const Rate rate = rateOf(recordedMode_);
  recorder_->setRate(rate.every, rate.fps);
}

void RecordingController::offer(const QImage& frame) {
  if (!recorder_) return;
  // The recorder was started for one frame size, so a resized picture ends the recording, and the
  // frames so far are kept.
  if (frame.size() == recorder_->size())
    recorder_->offer(frame);
  else
    stop();
}

}  // namespace velk
