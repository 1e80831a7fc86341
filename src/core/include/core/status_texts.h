// The status line texts of the two modes.
#pragma once

#include <string_view>

namespace velk {

inline constexpr std::string_view kConstructStatus =
    " Construct Mode    Click to create vertexes and links.  Click and drag to move "
    "vertexes.  Right click to cancel a link.";
inline constexpr std::string_view kSimulateStatus =
    " Simulate Mode:    Click and drag to move vertexes.";

}  // namespace velk
