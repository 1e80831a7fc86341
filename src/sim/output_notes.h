// What velk-sim says on standard error about an output it wrote: values the format could
// not hold, written as 0.
#pragma once

#include <string>

#include "core/model.h"

namespace velk {

// "velk-sim: OUT: 2 values that were not a finite number ... were written as 0." when the
// scene written to out ("-": standard output) held such values; nothing otherwise.
void TellNonFinite(const std::string& out, const Document& doc);
// The same for n positions of the trace written as 0.
void TellNonFiniteTrace(const std::string& out, long long n);

}  // namespace velk
