// Where the program finds its presets and keeps its resume file.
#pragma once

#include <string>

namespace velk {

inline constexpr const char* kResumeFileName = "resume.velk";

// The "presets" folder beside the program, or, for an installed copy without one,
// share/velk/presets beside the program's bin folder.
std::string PresetsFolder(const std::string& programFolder);

// The folder of the resume file: the program folder when it can be written, else the
// per-user state folder ($XDG_STATE_HOME/velk, default ~/.local/state/velk), created
// when missing. Decided once at start-up.
std::string ResumeFolder(const std::string& programFolder);

}  // namespace velk
