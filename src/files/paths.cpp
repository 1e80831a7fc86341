/*
 * Derives folders from the program's own folder, the environment and what exists on disk. A
 * program in its build tree gets its own folder for both resume and dialog use, before the
 * environment is looked at.
 */
#include "files/paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace velk {

namespace fs = std::filesystem;

std::string PresetsFolder(const std::string& programFolder) {
  const fs::path beside = fs::path(programFolder) / "presets";
  std::error_code ec;
  if (fs::is_directory(beside, ec)) return beside.string();
  const fs::path shared = fs::path(programFolder).parent_path() / "share" / "velk" / "presets";
  if (fs::is_directory(shared, ec)) return shared.string();
  // With neither folder found, the one beside the program is still returned, so the result may not
  // exist.
  return beside.string();
}

bool InBuildTree(const std::string& programFolder) {
  std::error_code ec;
  return fs::is_regular_file(fs::path(programFolder) / kBuildTreeMarker, ec);
}

std::string ResumeFolder(const std::string& programFolder) {
  if (InBuildTree(programFolder)) return programFolder;
  fs::path state;
  // A relative XDG_STATE_HOME is passed over and HOME is tried next.
  if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && *xdg == '/')
    state = xdg;
  else if (const char* home = std::getenv("HOME"); home && *home)
    state = fs::path(home) / ".local" / "state";
  else
    return programFolder;
  state /= "velk";
  std::error_code ec;
  // A failed creation does not throw and the path is returned anyway, so a caller meets the
  // failure on first use.
  fs::create_directories(state, ec);
  return state.string();
}

std::string DialogFolder(const std::string& programFolder) {
  if (InBuildTree(programFolder)) return programFolder;
  if (const char* home = std::getenv("HOME"); home && *home == '/') return home;
  return programFolder;
}

}  // namespace velk
