// The resume file: the scene kept from one session to the next. One window at a time owns
// it (a lock file beside it); start-up reads it, or the file named on the command line;
// the window writes it at the user's mode switches and after changes (the autosave
// policy), and at close, where a failed write lets the user retry, save elsewhere or
// discard the scene.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/controls.h"
#include "core/model.h"
#include "files/autosave.h"
#include "files/file_commands.h"
#include "files/scene_files.h"
#include "ui/window_note.h"

class QLockFile;

namespace velk {

class ResumeFile {
 public:
  struct Paths {
    std::string resumeFile;  // empty: a window that keeps nothing
    std::string startFile;   // when set, read at start-up instead of the resume file
  };
  // files: the current file once the start file is loaded; where the file box at close
  // opens, and what it then saved.
  ResumeFile(Paths paths, SceneFiles& files);
  ~ResumeFile();
  // Where failures that the user must see are said (before start-up).
  void setNotes(Notes* notes) { notes_ = notes; }

  // Start-up: takes the lock, then reads the start file (whether or not the lock was
  // taken), which becomes the current file, or else the resume file (only with the lock)
  // into the scene.
  void load(Scene& scene, Controls& controls);
  // Start-up has read the resume file (or the file given): from now on there is a scene
  // to keep. A window closed before holds nothing to save.
  bool read() const { return read_; }
  // The document differs from what the resume file holds, or that is not known.
  bool unsaved(const Document& doc) const;
  // At the user's mode switches: written when the document changed.
  void saveAtModeSwitch(const Document& doc);
  // Once a frame: written when the autosave policy says so.
  void saveIfDue(std::uint32_t nowMs, const Document& doc);
  // At close: the resume file, or where the user says; false when the scene was not saved.
  bool saveAtClose(const Document& doc, FileDialogs& dialogs);
  // The errors of the start-up reads, shown once the window shows its first frame.
  void showStartupErrors(FileDialogs& dialogs);

 private:
  void write(const Document& doc);
  bool saveElsewhere(const Document& doc, FileDialogs& dialogs);
  void reportAtStartup(std::string message);
  // Takes the lock of the resume file; false, with the cause said, when it cannot.
  bool lock();
  // Says a failure on standard error and in the window's note.
  void tell(NoteCause cause, const std::string& text);

  Paths paths_;
  SceneFiles& files_;
  AutosavePolicy autosave_;
  std::optional<Document> holds_;  // what the resume file holds, when known
  // False when the resume file existed but could not be read at start-up, or another
  // window holds it: this window never writes it then.
  bool writable_ = true;
  bool read_ = false;
  std::unique_ptr<QLockFile> lock_;
  std::vector<std::string> startupErrors_;
  // The start file as it was loaded: a window that did not keep the resume file and still
  // holds it unchanged has nothing to save at close.
  std::optional<Document> startHolds_;
  Notes* notes_ = nullptr;
};

}  // namespace velk
