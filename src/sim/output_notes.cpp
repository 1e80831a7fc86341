/*
 * Both notes go through one helper, which stays silent for a count of zero or less and prints "-"
 * as standard output.
 */
#include "output_notes.h"

#include <cstdio>

#include "files/scene_writer.h"

namespace velk {
namespace {

void tell(const std::string& out, long long n) {
  if (n <= 0) return;
  std::fprintf(stderr, "velk-sim: %s: %s\n", out == "-" ? "standard output" : out.c_str(),
               NonFiniteNote(static_cast<int>(n)).c_str());
}

}  // namespace

void TellNonFinite(const std::string& out, const Document& doc) { tell(out, NonFiniteValues(doc)); }

void TellNonFiniteTrace(const std::string& out, long long n) { tell(out, n); }

}  // namespace velk
