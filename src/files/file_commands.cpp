#include "files/file_commands.h"

#include <filesystem>

#include "core/modes.h"
#include "files/scene_reader.h"
#include "files/scene_writer.h"

namespace velk {

void ClearScene(Scene& scene, Controls& c) {
  scene.doc.CyclePos = 0;
  EnterConstructMode(scene, c);
  c.yield();
  for (int i = 1; i <= MaxVertices; ++i) scene.doc.Vertices[i].InUse = kFalse;
  for (int i = 1; i <= MaxLinks; ++i) scene.doc.Links[i].InUse = kFalse;
  scene.doc.VertexCount = 0;
  scene.doc.EditMode = ConstructMode;
  scene.doc.SideWalls = true;  // a new scene stands between walls, as a load starts
  scene.interaction.DragState = Idle;
  ++scene.loads;
}

void NewCommand(Scene& scene, Controls& c, FileDialogs& dialogs) {
  if (dialogs.confirmDestroy()) ClearScene(scene, c);
  c.focusDummy();
}

namespace {

// A file that exists but cannot be read is reported; the scene is then kept.
bool checkReadable(FileDialogs& dialogs, const std::string& path) {
  std::string error;
  if (CanReadFile(path, &error)) return true;
  dialogs.reportError(kOpenTitle, error);
  return false;
}

// Loads the file; a failure, or what the load had to leave out, is told once.
void load(Scene& scene, Controls& c, FileDialogs& dialogs, const std::string& path) {
  std::string error, report;
  if (File_Read(scene, c, path, &error, &report) == ReadStatus::Unreadable)
    dialogs.reportError(kOpenTitle, error);
  else if (!report.empty())
    dialogs.reportError(kOpenTitle, report);
}

}  // namespace

std::string OpenCommand(Scene& scene, Controls& c, FileDialogs& dialogs,
                        const std::string& programFolder) {
  const std::string name = dialogs.openFileName(programFolder, kOpenTitle);
  if (name.empty()) return {};
  if (!checkReadable(dialogs, name)) return {};
  if (scene.doc.VertexCount > 0) {
    if (!dialogs.confirmDestroy()) return {};
    c.focusDummy();
    ClearScene(scene, c);
  }
  load(scene, c, dialogs, name);
  return name;
}

bool SaveAsCommand(const Document& doc, FileDialogs& dialogs, const std::string& programFolder) {
  const std::string name = dialogs.saveFileName(programFolder, kSaveTitle);
  if (name.empty()) return false;
  std::string error;
  if (File_Save(doc, name, &error)) return true;
  dialogs.reportError(kSaveTitle, error);
  return false;
}

void PresetChosen(Scene& scene, Controls& c, FileDialogs& dialogs, const std::string& presetsFolder,
                  std::string_view text) {
  if (text.empty() || text == kPresetsPrompt) return;
  c.focusDummy();
  const std::string path = (std::filesystem::path(presetsFolder) / std::string(text)).string();
  if (!checkReadable(dialogs, path)) return;
  ClearScene(scene, c);
  load(scene, c, dialogs, path);
}

}  // namespace velk
