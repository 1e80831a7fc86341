// Where the program finds its presets and keeps its resume file.
#pragma once

#include <string>

namespace velk {

inline constexpr const char* kResumeFileName = "resume.velk";

// The "presets" folder beside the program, or, for an installed copy without one,
// share/velk/presets beside the program's bin folder.
std::string PresetsFolder(const std::string& programFolder);

// The file the build writes beside the programs it makes; an installed program has none.
inline constexpr const char* kBuildTreeMarker = "velk-build-tree";

// Whether the program runs from a build tree: the marker lies beside it. (Not whether the
// folder can be written, which root can always do, also in /usr/bin.)
bool InBuildTree(const std::string& programFolder);

// The folder of the resume file: the program folder in a build tree, else the per-user
// state folder ($XDG_STATE_HOME/velk, default ~/.local/state/velk), created when missing.
// Decided once at start-up.
std::string ResumeFolder(const std::string& programFolder);

// Where the file dialogs start when they propose no file: the program folder in a build
// tree; the user's home folder for an installed program, whose folder is a system one.
std::string DialogFolder(const std::string& programFolder);

}  // namespace velk
