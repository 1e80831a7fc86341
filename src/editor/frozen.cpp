/*
 * Strips a leading mark before adding one, so feeding the result back in never stacks marks.
 */
#include "editor/frozen.h"

namespace velk {

std::string StatusWithFrozen(std::string_view shown, bool frozen) {
  if (shown.starts_with(kFrozenMark)) shown.remove_prefix(kFrozenMark.size());
  std::string out;
  if (frozen) out = kFrozenMark;
  out += shown;
  return out;
}

}  // namespace velk
