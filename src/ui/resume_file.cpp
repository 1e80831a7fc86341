#include "ui/resume_file.h"

#include <QLockFile>
#include <QString>
#include <cstdio>

#include "files/file_io.h"
#include "files/scene_reader.h"
#include "files/scene_writer.h"

namespace velk {

ResumeFile::ResumeFile(Paths paths, SceneFiles& files) : paths_(std::move(paths)), files_(files) {}

ResumeFile::~ResumeFile() = default;

bool ResumeFile::unsaved(const Document& doc) const { return !holds_ || *holds_ != doc; }

void ResumeFile::write(const Document& doc) {
  autosave_.saved();  // a failed write, too, is tried again only after the delay
  if (!read_ || !writable_ || paths_.resumeFile.empty()) return;
  std::string error;
  if (!File_Save(doc, paths_.resumeFile, &error)) {
    tell(NoteCause::BackgroundSave,
         "The scene could not be saved to the resume file: " + error +
             ". Velk tries again after the next change; until a save succeeds, a crash loses "
             "the work since the last one.");
    return;
  }
  holds_ = doc;
  if (notes_) notes_->resolve(NoteCause::BackgroundSave);
  if (const int n = NonFiniteValues(doc); n > 0)
    tell(NoteCause::NonFinite, "The resume file was saved, but " + NonFiniteNote(n));
  else if (notes_)
    notes_->resolve(NoteCause::NonFinite);
}

void ResumeFile::tell(NoteCause cause, const std::string& text) {
  std::fprintf(stderr, "velk: %s\n", text.c_str());
  if (notes_) notes_->raise(cause, text);
}

bool ResumeFile::lock() {
  const auto lockProblem = [this] {
    const std::string why = CreateProblem(paths_.resumeFile);
    return why.empty() ? std::string("the system gave no reason") : why;
  };
  lock_ = std::make_unique<QLockFile>(QString::fromStdString(paths_.resumeFile + ".lock"));
  if (lock_->tryLock(0)) return true;
  const std::string why = lock_->error() == QLockFile::LockFailedError
                              ? "another Velk window is using it"
                              : "its lock file cannot be made beside it (" + lockProblem() + ")";
  tell(NoteCause::ResumeFile, "The resume file " + paths_.resumeFile + " is not used: " + why +
                                  ". This window keeps nothing there; at close it asks where "
                                  "to save a scene you made.");
  return false;
}

void ResumeFile::saveAtModeSwitch(const Document& doc) {
  if (unsaved(doc)) write(doc);
}

void ResumeFile::saveIfDue(std::uint32_t nowMs, const Document& doc) {
  if (read_ && autosave_.due(nowMs, unsaved(doc))) write(doc);
}

void ResumeFile::load(Scene& scene, Controls& controls) {
  read_ = true;
  // One window at a time owns the resume file; only its reading and writing depend on the
  // lock: a file named on the command line opens in any window.
  const bool locked = !paths_.resumeFile.empty() && lock();
  if (!locked) writable_ = false;
  std::string error, report;
  if (!paths_.startFile.empty()) {
    // A file that cannot be loaded is reported, and the window starts as without it.
    const ReadStatus read = File_Read(scene, controls, paths_.startFile, &error, &report);
    if (!report.empty()) reportAtStartup(report);
    if (read == ReadStatus::Loaded) {
      startHolds_ = scene.doc;
      files_.setCurrent(paths_.startFile);  // the scene comes from that file
      return;
    }
    reportAtStartup(read == ReadStatus::Missing
                        ? "Cannot read " + paths_.startFile + ": No such file or directory"
                        : error);
  }
  if (!locked) return;
  const ReadStatus read = File_Read(scene, controls, paths_.resumeFile, &error, &report);
  if (!report.empty()) reportAtStartup(report);
  switch (read) {
    case ReadStatus::Loaded:
      holds_ = scene.doc;
      break;
    case ReadStatus::Missing:
      break;
    case ReadStatus::Unreadable:
      // Never replaced: it may hold the last scene, only unreadable for now.
      writable_ = false;
      tell(NoteCause::ResumeFile, error +
                                      ". The resume file is left as it is; at close this "
                                      "window asks where to save a scene you made.");
      break;
  }
}

bool ResumeFile::saveAtClose(const Document& doc, FileDialogs& dialogs) {
  if (paths_.resumeFile.empty()) return true;  // a window without a resume file keeps nothing
  if (!writable_) {
    // The resume file is not this window's to write: a scene with content goes where the
    // user says, unless it is the file the window opened, unchanged.
    if (startHolds_ && *startHolds_ == doc) return true;
    for (int i = 1; i <= MaxVertices; ++i)
      if (doc.Vertices[i].InUse == kTrue) return saveElsewhere(doc, dialogs);
    return true;
  }
  for (;;) {
    std::string error;
    if (File_Save(doc, paths_.resumeFile, &error)) return true;
    std::fprintf(stderr, "velk: the scene could not be saved: %s\n", error.c_str());
    switch (dialogs.saveFailedAtClose("The scene could not be saved.\n" + error)) {
      case FileDialogs::CloseChoice::Retry:
        break;
      case FileDialogs::CloseChoice::SaveAs:
        if (saveElsewhere(doc, dialogs)) return true;
        break;
      case FileDialogs::CloseChoice::Discard:
        return false;
    }
  }
}

bool ResumeFile::saveElsewhere(const Document& doc, FileDialogs& dialogs) {
  const std::string name = SaveAsCommand(doc, dialogs, files_.start(FileBox::Save));
  if (name.empty()) return false;
  files_.chosen(FileBox::Save, name);
  files_.setCurrent(name);
  return true;
}

void ResumeFile::reportAtStartup(std::string message) {
  std::fprintf(stderr, "velk: %s\n", message.c_str());
  startupErrors_.push_back(std::move(message));
}

void ResumeFile::showStartupErrors(FileDialogs& dialogs) {
  // Shown once the window is on screen with its first frame, parented to it and centred
  // over it; they do not block the window, so a close request still reaches it.
  if (startupErrors_.empty()) return;
  std::vector<std::string> errors;
  errors.swap(startupErrors_);
  for (const std::string& m : errors) dialogs.notify(kOpenTitle, m);
}

}  // namespace velk
