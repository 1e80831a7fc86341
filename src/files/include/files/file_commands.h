// The file commands New, Open and Save As, the presets list, and the clearing of the
// scene that New, Open and the presets share.
#pragma once

#include <string>
#include <string_view>

#include "core/controls.h"
#include "core/model.h"

namespace velk {

// Where a file box opens: the folder it shows, and the file name it proposes there
// (empty for none).
struct FileBoxStart {
  std::string folder;
  std::string name;
};

// The modal boxes the commands show; the window implements them with real dialogs,
// tests answer them directly.
struct FileDialogs {
  virtual ~FileDialogs() = default;
  // "Destroy Current Scene?" with Yes and No; true for Yes.
  virtual bool confirmDestroy() = 0;
  // The chosen file name, empty when cancelled. Save boxes return the name as typed.
  virtual std::string openFileName(const FileBoxStart& start, std::string_view title) = 0;
  virtual std::string saveFileName(const FileBoxStart& start, std::string_view title) = 0;
  // The same for a picture or an animation, with that file filter ("PNG Images (*.png)");
  // a typed name without a suffix gets the first pattern's ("walk" becomes "walk.png").
  virtual std::string savePictureName(const FileBoxStart& start, std::string_view title,
                                      std::string_view filter) = 0;
  // Tells the user that a file could not be read or written.
  virtual void reportError(std::string_view title, std::string_view message) = 0;
  // The same without waiting for the user: the window goes on (errors of the start-up).
  virtual void notify(std::string_view title, std::string_view message) = 0;
  // The scene could not be saved at close: try again, save elsewhere, or end without it.
  enum class CloseChoice { Retry, SaveAs, Discard };
  virtual CloseChoice saveFailedAtClose(std::string_view message) = 0;
};

inline constexpr std::string_view kCloseTitle = "Velk";

inline constexpr std::string_view kOpenTitle = "Open Bot File";
inline constexpr std::string_view kSaveTitle = "Save to Bot File";
inline constexpr std::string_view kPresetsPrompt = "Presets...";

// CyclePos 0, Construct mode, a yield, every slot freed, VertexCount, EditMode and
// DragState 0, one more of the scene's loads. Settings and the rest stay.
void ClearScene(Scene& scene, Controls& c);

// Returns whether the scene was cleared (the answer was Yes).
bool NewCommand(Scene& scene, Controls& c, FileDialogs& dialogs);
// Asks for a file (the box opens at start), then asks before replacing a scene that has
// had content. A file that exists but cannot be read is reported and the scene kept.
// Returns the path the scene now comes from (a missing file loads nothing into the cleared
// scene), empty when the scene was kept.
std::string OpenCommand(Scene& scene, Controls& c, FileDialogs& dialogs, const FileBoxStart& start);
// Open without its box, for a file chosen elsewhere (the recent files): a file that is
// missing is reported too, and the scene kept.
std::string OpenFileCommand(Scene& scene, Controls& c, FileDialogs& dialogs,
                            const std::string& path);
// Save and Save As: always asks for a name (the box opens at start) and uses it as given.
// A failed write is reported; the previous file stays intact. Returns the name written,
// empty when none was.
std::string SaveAsCommand(const Document& doc, FileDialogs& dialogs, const FileBoxStart& start);
// A choice in the presets list: replaces the scene without a question. Returns the
// preset's path, empty when it could not be read.
std::string PresetChosen(Scene& scene, Controls& c, FileDialogs& dialogs,
                         const std::string& presetsFolder, std::string_view text);

}  // namespace velk
