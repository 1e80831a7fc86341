// The file commands New, Open and Save As, the presets list, and the clearing of the
// scene that New, Open and the presets share.
#pragma once

#include <string>
#include <string_view>

#include "core/controls.h"
#include "core/model.h"

namespace velk {

// The modal boxes the commands show; the window implements them with real dialogs,
// tests answer them directly.
struct FileDialogs {
  virtual ~FileDialogs() = default;
  // "Destroy Current Scene?" with Yes and No; true for Yes.
  virtual bool confirmDestroy() = 0;
  // The chosen file name, empty when cancelled.
  virtual std::string openFileName(const std::string& folder, std::string_view title) = 0;
  virtual std::string saveFileName(const std::string& folder, std::string_view title) = 0;
  // The same for a picture or an animation, with that file filter ("PNG Images (*.png)").
  virtual std::string savePictureName(const std::string& folder, std::string_view title,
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

void NewCommand(Scene& scene, Controls& c, FileDialogs& dialogs);
// Asks before replacing a scene that has had content. A file that exists but cannot
// be read is reported and the scene kept. Returns the path loaded, empty when none was.
std::string OpenCommand(Scene& scene, Controls& c, FileDialogs& dialogs,
                        const std::string& programFolder);
// Save and Save As: always asks for a name and uses it as given. A failed write is
// reported; the previous file stays intact. Returns whether a file was written.
bool SaveAsCommand(const Document& doc, FileDialogs& dialogs, const std::string& programFolder);
// A choice in the presets list: replaces the scene without a question.
void PresetChosen(Scene& scene, Controls& c, FileDialogs& dialogs, const std::string& presetsFolder,
                  std::string_view text);

}  // namespace velk
