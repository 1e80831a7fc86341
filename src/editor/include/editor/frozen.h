// A frozen run: Simulate mode drawing its frames without physics steps, one step at a
// time on request. What the status line says about it.
#pragma once

#include <string>
#include <string_view>

namespace velk {

// Put before the status line while the run is frozen, where a long line cannot hide it.
inline constexpr std::string_view kFrozenMark = " Frozen (F8 steps, F7 resumes)  ";

// The status line to show for the one shown now: with the frozen mark at its start while
// frozen, without it otherwise; whatever else the line says stays.
std::string StatusWithFrozen(std::string_view shown, bool frozen);

}  // namespace velk
