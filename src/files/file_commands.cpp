/*
 * Each command gets its path from a box, the caller or the presets list and returns it, or an
 * empty string when nothing was opened or saved. The opening commands test that the file can be
 * read before anything is cleared, so a refusal at that point leaves the scene as it was.
 * ClearScene then empties the scene and the file is read into it. Failures go to the user through
 * FileDialogs.
 */
#include "files/file_commands.h"

#include <filesystem>
#include <system_error>

#include "core/modes.h"
#include "files/scene_reader.h"
#include "files/scene_writer.h"

namespace velk {

void ClearScene(Scene& scene, Controls& c) {
  scene.doc.CyclePos = 0;
  EnterConstructMode(scene, c);
  c.yield();
  // Slots count from 1 to the maximum inclusive, so both arrays need an element at the maximum
  // itself. Freeing clears only InUse; the slot's other fields keep their old values.
  for (int i = 1; i <= MaxVertices; ++i) scene.doc.Vertices[i].InUse = kFalse;
  for (int i = 1; i <= MaxLinks; ++i) scene.doc.Links[i].InUse = kFalse;
  scene.doc.VertexCount = 0;
  scene.doc.EditMode = ConstructMode;
  scene.doc.SideWalls = true;  // a new scene stands between walls, as a load starts
  scene.doc.Blocks.clear();
  scene.interaction.DragState = Idle;
  ++scene.loads;
}

bool NewCommand(Scene& scene, Controls& c, FileDialogs& dialogs) {
  const bool yes = dialogs.confirmDestroy();
  if (yes) ClearScene(scene, c);
  c.focusDummy();
  return yes;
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
  // An unreadable file shows only its error; the report is looked at only for the other statuses,
  // so at most one box appears.
  if (File_Read(scene, c, path, &error, &report) == ReadStatus::Unreadable)
    dialogs.reportError(kOpenTitle, error);
  else if (!report.empty())
    dialogs.reportError(kOpenTitle, report);
}

// Open once the file is chosen: asks before replacing a scene that has had content.
std::string openChosen(Scene& scene, Controls& c, FileDialogs& dialogs, const std::string& name) {
  if (!checkReadable(dialogs, name)) return {};
  // With VertexCount 0 there is neither a question nor a clearing, and the file is read straight
  // into the scene.
  if (scene.doc.VertexCount > 0) {
    if (!dialogs.confirmDestroy()) return {};
    c.focusDummy();
    ClearScene(scene, c);
  }
  // load returns nothing, so the name is returned even when it has reported a problem.
  load(scene, c, dialogs, name);
  return name;
}

}  // namespace

std::string OpenCommand(Scene& scene, Controls& c, FileDialogs& dialogs,
                        const FileBoxStart& start) {
  const std::string name = dialogs.openFileName(start, kOpenTitle);
  if (name.empty()) return {};
  return openChosen(scene, c, dialogs, name);
}

std::string OpenFileCommand(Scene& scene, Controls& c, FileDialogs& dialogs,
                            const std::string& path) {
  // With the error code, exists returns false on a failure instead of throwing.
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    dialogs.reportError(kOpenTitle, "Cannot read " + path + ": No such file or directory");
    return {};
  }
  return openChosen(scene, c, dialogs, path);
}

std::string SaveAsCommand(const Document& doc, FileDialogs& dialogs, const FileBoxStart& start) {
  const std::string name = dialogs.saveFileName(start, kSaveTitle);
  if (name.empty()) return {};
  std::string error;
  if (File_Save(doc, name, &error)) return name;
  dialogs.reportError(kSaveTitle, error);
  return {};
}

std::string PresetChosen(Scene& scene, Controls& c, FileDialogs& dialogs,
                         const std::string& presetsFolder, std::string_view text) {
  // The prompt is an entry of the list itself, not a file, so choosing it changes nothing.
  if (text.empty() || text == kPresetsPrompt) return {};
  c.focusDummy();
  const std::string path = (std::filesystem::path(presetsFolder) / std::string(text)).string();
  if (!checkReadable(dialogs, path)) return {};
  ClearScene(scene, c);
  load(scene, c, dialogs, path);
  return path;
}

}  // namespace velk
