#include "ui/resume_file.h"

#include <QLockFile>
#include <QString>
#include <cstdio>

#include "files/scene_reader.h"
#include "files/scene_writer.h"

namespace velk {

ResumeFile::ResumeFile(Paths paths) : paths_(std::move(paths)) {}

ResumeFile::~ResumeFile() = default;

bool ResumeFile::unsaved(const Document& doc) const { return !holds_ || *holds_ != doc; }

void ResumeFile::write(const Document& doc) {
  autosave_.saved();  // a failed write, too, is tried again only after the delay
  if (!read_ || !writable_ || paths_.resumeFile.empty()) return;
  std::string error;
  if (!File_Save(doc, paths_.resumeFile, &error)) {
    std::fprintf(stderr, "velk: the scene could not be saved: %s\n", error.c_str());
    return;
  }
  holds_ = doc;
}

void ResumeFile::saveAtModeSwitch(const Document& doc) {
  if (unsaved(doc)) write(doc);
}

void ResumeFile::saveIfDue(std::uint32_t nowMs, const Document& doc) {
  if (read_ && autosave_.due(nowMs, unsaved(doc))) write(doc);
}

void ResumeFile::load(Scene& scene, Controls& controls) {
  read_ = true;
  // One window at a time owns the resume file; another one starts empty and keeps it so.
  if (!paths_.resumeFile.empty()) {
    lock_ = std::make_unique<QLockFile>(QString::fromStdString(paths_.resumeFile + ".lock"));
    if (!lock_->tryLock(0)) {
      writable_ = false;
      std::fprintf(stderr, "velk: %s is in use by another Velk window; this one starts empty\n",
                   paths_.resumeFile.c_str());
      return;
    }
  }
  std::string error, report;
  if (!paths_.startFile.empty()) {
    // A file that cannot be loaded is reported, and the window starts as without it.
    const ReadStatus read = File_Read(scene, controls, paths_.startFile, &error, &report);
    if (!report.empty()) reportAtStartup(report);
    if (read == ReadStatus::Loaded) return;
    reportAtStartup(read == ReadStatus::Missing
                        ? "Cannot read " + paths_.startFile + ": No such file or directory"
                        : error);
  }
  if (paths_.resumeFile.empty()) return;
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
      std::fprintf(stderr, "velk: %s; it is left as it is\n", error.c_str());
      break;
  }
}

bool ResumeFile::saveAtClose(const Document& doc, FileDialogs& dialogs) {
  if (paths_.resumeFile.empty()) return true;  // a window without a resume file keeps nothing
  if (!writable_) {
    // The resume file is not this window's to write: a scene with content goes where the
    // user says.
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
  return SaveAsCommand(doc, dialogs, paths_.saveAsFolder);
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
