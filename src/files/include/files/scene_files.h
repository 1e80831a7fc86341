// The scene's current file and where each file box opens. The current file is the file
// last opened (the Open box, a recent file, a preset, the file named on the command line)
// or saved; New leaves the scene without one. A box proposes the current file or the
// last file chosen in it, and opens in that file's folder; with nothing to propose it
// opens in the default folder.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "files/file_commands.h"

namespace velk {

// The window's file boxes, each with a memory of its own. Save and Save As share one.
enum class FileBox { Open, Save, Picture, Recording };

class SceneFiles {
 public:
  // defaultFolder: where a box opens that proposes nothing (DialogFolder). presetsFolder:
  // a preset is proposed by name only when saving, never as a file to write over.
  SceneFiles(std::string defaultFolder, std::string presetsFolder);

  // The current file, an absolute path; empty when the scene has none.
  const std::string& current() const { return current_; }
  // The scene now comes from path, or from no file when it is empty (New). Runs the
  // listeners.
  void setCurrent(const std::string& path);
  // A file chosen in the box (whether or not it could then be read or written).
  void chosen(FileBox box, const std::string& path);

  // Open: the current file, else the last file opened. Save: the current file, else the
  // folder of the last file saved with no name proposed; a preset's name is proposed in
  // that folder instead of the presets folder. Picture and Recording: the last file each
  // wrote.
  FileBoxStart start(FileBox box) const;

  // Runs after every change of the current file, with the new one, after the listeners
  // added before it. Each listener must stay valid while the current file can change.
  void addListener(std::function<void(const std::string&)> listener) {
    listeners_.push_back(std::move(listener));
  }

 private:
  bool isPreset(const std::string& path) const;
  // The folder and the name of path; the default folder when path is empty.
  FileBoxStart proposing(const std::string& path) const;

  std::string defaultFolder_, presetsFolder_;
  std::string current_;
  std::array<std::string, 4> last_;  // per box, the last file chosen in it
  std::vector<std::function<void(const std::string&)>> listeners_;
};

}  // namespace velk
