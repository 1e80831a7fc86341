/*
 * Computes a task's content hash, which TaskHash chains from the task file into its body, and
 * writes it as text.
 */
#include <cstdio>

#include "task/task.h"

namespace velk {

std::uint64_t Fnv1a64(std::string_view bytes, std::uint64_t basis) {
  constexpr std::uint64_t kPrime = 0x100000001B3ULL;
  std::uint64_t hash = basis;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= kPrime;  // modulo 2^64, as unsigned arithmetic wraps
  }
  return hash;
}

std::uint64_t TaskHash(std::string_view taskBytes, std::string_view bodyBytes) {
  return Fnv1a64(bodyBytes, Fnv1a64(taskBytes));
}

std::string HashText(std::uint64_t hash) {
  // 16 digits and the closing null. Leading zeros are kept: 255 gives "00000000000000ff".
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

}  // namespace velk
