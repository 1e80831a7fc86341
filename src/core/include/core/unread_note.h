// What the program says about a text it did not read as a number: the field, the text,
// why it was not read and the value that stays, in one sentence.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velk {

// How a field reads its text: ParseSingle, ParseDouble or ParseWhole of numtext.h.
enum class NumberKind { Single, Double, Whole };

enum class UnreadReason {
  Empty,       // nothing but spaces
  NotANumber,  // not a number as a whole
  TooLarge,    // a number beyond the range of a 32-bit float
};

// Why the text does not read as a number of that kind; nothing when it does.
std::optional<UnreadReason> WhyUnread(std::string_view text, NumberKind kind);

// 'Gravity: "abc" is not a number; it stays 0.8.', 'Atmosphere: the field is empty; it
// stays 0.01.', 'Wall Friction: "1e39" is too large; it stays 0.7.'. A text longer than
// kUnreadQuoteLength bytes is quoted by its beginning and "...".
std::string UnreadNote(std::string_view field, std::string_view text, UnreadReason why,
                       std::string_view stays);
inline constexpr std::size_t kUnreadQuoteLength = 24;

}  // namespace velk
