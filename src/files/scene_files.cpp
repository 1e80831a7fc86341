/*
 * Keeps the current scene's path and the last path chosen in each file box, and works out from
 * them the folder and name a box opens with. Both are made absolute on entry, so a later change of
 * working folder does not alter them.
 */
#include "files/scene_files.h"

#include <filesystem>
#include <system_error>

namespace velk {

namespace fs = std::filesystem;

namespace {

// An absolute path, so that the file is the same one whatever the working folder later is.
std::string absolute(const std::string& path) {
  if (path.empty()) return {};
  std::error_code ec;
  const fs::path full = fs::absolute(path, ec);
  return ec ? path : full.lexically_normal().string();
}

std::size_t index(FileBox box) { return static_cast<std::size_t>(box); }

}  // namespace

SceneFiles::SceneFiles(std::string defaultFolder, std::string presetsFolder)
    : defaultFolder_(std::move(defaultFolder)), presetsFolder_(std::move(presetsFolder)) {}

void SceneFiles::setCurrent(const std::string& path) {
  current_ = absolute(path);
  // Listeners run after the path is stored and get its absolute form, or an empty string when
  // there is no current file.
  for (const auto& listener : listeners_) listener(current_);
}

void SceneFiles::chosen(FileBox box, const std::string& path) {
  last_[index(box)] = absolute(path);
}

bool SceneFiles::isPreset(const std::string& path) const {
  if (presetsFolder_.empty()) return false;
  const fs::path folder = fs::path(absolute(presetsFolder_)).lexically_normal();
  // Only the direct parent counts: a file in a subfolder of the presets is no preset.
  return fs::path(path).parent_path() == folder;
}

FileBoxStart SceneFiles::proposing(const std::string& path) const {
  if (path.empty()) return {.folder = defaultFolder_, .name = {}};
  const fs::path p(path);
  return {.folder = p.parent_path().string(), .name = p.filename().string()};
}

FileBoxStart SceneFiles::start(FileBox box) const {
  const std::string& last = last_[index(box)];
  switch (box) {
    case FileBox::Open:
      return proposing(current_.empty() ? last : current_);
    case FileBox::Save: {
      // Where the user saves: beside the last file saved, or the default folder.
      FileBoxStart start = proposing(last);
      // The last saved name belongs to another choice and is dropped. With /a/x.velk saved last,
      // an unnamed scene gets /a and no name, and the preset walk.velk gets /a and walk.velk.
      start.name.clear();
      if (current_.empty()) return start;
      if (isPreset(current_)) {
        start.name = fs::path(current_).filename().string();
        return start;
      }
      return proposing(current_);
    }
    case FileBox::Picture:
    case FileBox::Recording:
      break;
  }
  return proposing(last);
}

}  // namespace velk
