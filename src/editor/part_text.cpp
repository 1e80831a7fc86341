#include "editor/part_text.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <unordered_set>

#include "core/numtext.h"

namespace velk {
namespace {

bool blank(char ch) { return ch == ' ' || ch == '\t' || ch == '\r'; }

std::string_view trimBlanks(std::string_view t) {
  while (!t.empty() && blank(t.front())) t.remove_prefix(1);
  while (!t.empty() && blank(t.back())) t.remove_suffix(1);
  return t;
}

// The value of the last field with that key: each "|" closes a field, text after the last
// one is no field, an empty field has no key.
std::optional<std::string_view> lastField(std::string_view content, char key) {
  std::optional<std::string_view> found;
  std::size_t start = 0;
  for (std::size_t bar = content.find('|'); bar != std::string_view::npos;
       bar = content.find('|', start)) {
    const std::string_view field = content.substr(start, bar - start);
    if (!field.empty() && field[0] == key) found = field.substr(1);
    start = bar + 1;
  }
  return found;
}

// An index field as the loader reads it: the nearest whole number of a text within the
// 32-bit range, clamped to 16 bits; nothing for any other text.
std::optional<std::int16_t> index16(std::optional<std::string_view> t) {
  constexpr long long lo32 = std::numeric_limits<std::int32_t>::min();
  constexpr long long hi32 = std::numeric_limits<std::int32_t>::max();
  if (!t) return std::nullopt;
  const auto v = ParseWhole(*t, lo32 - 1, hi32 + 1);
  if (!v || *v < lo32 || *v > hi32) return std::nullopt;
  if (*v < std::numeric_limits<std::int16_t>::min())
    return std::numeric_limits<std::int16_t>::min();
  if (*v > std::numeric_limits<std::int16_t>::max())
    return std::numeric_limits<std::int16_t>::max();
  return static_cast<std::int16_t>(*v);
}

char kindOf(std::string_view record) {
  const char k = record.empty() ? '\0' : record[0];
  return k >= 'a' && k <= 'z' ? static_cast<char>(k - 'a' + 'A') : k;
}

}  // namespace

std::string PasteRecords(std::string_view text) {
  // One line: every line trimmed, then joined without a break.
  std::string joined;
  joined.reserve(text.size());
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    joined.append(trimBlanks(text.substr(start, end - start)));
    start = end + 1;
  }

  std::string out;
  std::unordered_set<std::int16_t> savedIndices;  // the D fields of the vertex records so far
  std::string_view rest = joined;
  while (!rest.empty()) {
    const std::size_t semi = rest.find(';');
    const std::string_view record = trimBlanks(rest.substr(0, semi));
    rest = semi == std::string_view::npos ? std::string_view{} : rest.substr(semi + 1);
    const std::string_view content = record.empty() ? record : record.substr(1);
    switch (kindOf(record)) {
      case 'V':
        if (const auto d = index16(lastField(content, 'D'))) savedIndices.insert(*d);
        break;
      case 'L': {
        const std::int16_t a = index16(lastField(content, 'A')).value_or(0);
        const std::int16_t b = index16(lastField(content, 'B')).value_or(0);
        if (!savedIndices.contains(a) || !savedIndices.contains(b)) continue;
        break;
      }
      case 'K':
        break;  // blocks go with the part
      default:
        continue;  // settings, mode, anything else
    }
    out.append(record);
    out += ';';
  }
  return out;
}

}  // namespace velk
