#include "files/file_commands.h"

#include <filesystem>

#include "core/modes.h"
#include "files/scene_reader.h"
#include "files/scene_writer.h"

namespace velk {

void ClearScene(Scene& s, Controls& c) {
  s.CyclePos = 0;
  EnterConstructMode(s, c);
  c.yield();
  for (int i = 1; i <= MaxVertices; ++i) s.Vertices[i].InUse = kFalse;
  for (int i = 1; i <= MaxLinks; ++i) s.Links[i].InUse = kFalse;
  s.VertexCount = 0;
  s.EditMode = ConstructMode;
  s.DragState = Idle;
}

void NewCommand(Scene& s, Controls& c, FileDialogs& d) {
  if (d.confirmDestroy()) ClearScene(s, c);
  c.focusDummy();
}

namespace {

// A file that exists but cannot be read is reported; the scene is then kept.
bool checkReadable(FileDialogs& d, const std::string& path) {
  std::string error;
  if (CanReadFile(path, &error)) return true;
  d.reportError(kOpenTitle, error);
  return false;
}

// Loads the file; a failure, or what the load had to leave out, is told once.
void load(Scene& s, Controls& c, FileDialogs& d, const std::string& path) {
  std::string error, report;
  if (File_Read(s, c, path, &error, &report) == ReadStatus::Unreadable)
    d.reportError(kOpenTitle, error);
  else if (!report.empty())
    d.reportError(kOpenTitle, report);
}

}  // namespace

std::string OpenCommand(Scene& s, Controls& c, FileDialogs& d, const std::string& programFolder) {
  const std::string name = d.openFileName(programFolder, kOpenTitle);
  if (name.empty()) return {};
  if (!checkReadable(d, name)) return {};
  if (s.VertexCount > 0) {
    if (!d.confirmDestroy()) return {};
    c.focusDummy();
    ClearScene(s, c);
  }
  load(s, c, d, name);
  return name;
}

bool SaveAsCommand(const Document& s, FileDialogs& d, const std::string& programFolder) {
  const std::string name = d.saveFileName(programFolder, kSaveTitle);
  if (name.empty()) return false;
  std::string error;
  if (File_Save(s, name, &error)) return true;
  d.reportError(kSaveTitle, error);
  return false;
}

void PresetChosen(Scene& s, Controls& c, FileDialogs& d, const std::string& presetsFolder,
                  std::string_view text) {
  if (text.empty() || text == kPresetsPrompt) return;
  c.focusDummy();
  const std::string path = (std::filesystem::path(presetsFolder) / std::string(text)).string();
  if (!checkReadable(d, path)) return;
  ClearScene(s, c);
  load(s, c, d, path);
}

}  // namespace velk
