// Pictures of the scene view, never changing the scene or its timing: File > Export
// Picture... writes the view as the renderer drew it last; File > Record Run... records
// the view's frames into an animated GIF in real time, across switches between the modes,
// with the entry's check mark and the status line's REC mark while it runs. A recording
// ends when chosen again, when the view changes size, at a load (New, Open, a preset) or
// when the window closes. Undo and Redo are edits of the scene recorded: it goes on.
#pragma once

#include <QImage>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/model.h"
#include "files/file_commands.h"
#include "files/scene_files.h"
#include "render/renderer.h"

class QAction;

namespace velk {

class RunRecorder;
class StatusLine;

class RecordingController {
 public:
  struct Context {
    const Scene& scene;        // its mode and colours
    const Renderer& renderer;  // the frame and the sprites' colours
    StatusLine& status;
    std::function<FileDialogs&()> dialogs;
    SceneFiles& files;  // where the file boxes open: at the last picture or recording
  };
  // entry: mnuRecordRun, checked while a recording runs.
  RecordingController(QAction* entry, Context context);
  ~RecordingController();

  // Export Picture: asks for a PNG file (the box proposes the last one) and writes the
  // frame the renderer drew last into it; a failed write is reported in a box.
  void exportPicture();

  // The entry chosen: a new recording into the file the user names, or the end of the
  // one that runs.
  void toggle();
  // Ends the recording, if one runs, and puts its file in place.
  void stop();
  // Once a frame, before the upkeep: a load ends the recording; a switch of the mode
  // gives it the new mode's rate from this frame on.
  void followMode();
  // Once a frame, after drawing: the frame as the renderer drew it. A frame of another
  // size (the full-screen switch) ends the recording with what it has.
  void offer(const QImage& frame);
  bool recording() const { return recorder_ != nullptr; }

 private:
  QAction* entry_;
  Context c_;
  std::unique_ptr<RunRecorder> recorder_;
  std::uint8_t recordedMode_ = ConstructMode;  // the mode whose rate the frames keep
  std::uint32_t recordedLoads_ = 0;            // the scene's loads when the recording began
};

}  // namespace velk
