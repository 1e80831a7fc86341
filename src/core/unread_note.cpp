#include "core/unread_note.h"

#include <cstdint>

#include "core/numtext.h"

namespace velk {
namespace {

// The text in quotes as the note gives it: whole, or its beginning cut at a character's
// start (never inside a UTF-8 sequence) and "...".
void appendQuoted(std::string& out, std::string_view text) {
  out += '"';
  if (text.size() <= kUnreadQuoteLength) {
    out.append(text);
  } else {
    std::size_t cut = kUnreadQuoteLength - 4;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    out.append(text.substr(0, cut));
    out += "...";
  }
  out += '"';
}

}  // namespace

std::optional<UnreadReason> WhyUnread(std::string_view text, NumberKind kind) {
  switch (kind) {
    case NumberKind::Single:
      if (ParseSingle(text)) return std::nullopt;
      break;
    case NumberKind::Double:
      if (ParseDouble(text)) return std::nullopt;
      break;
    case NumberKind::Whole:
      if (ParseWhole(text, INT64_MIN, INT64_MAX)) return std::nullopt;
      break;
  }
  if (TrimSpaces(text).empty()) return UnreadReason::Empty;
  // A single that fails where a double reads lies beyond the 32-bit range.
  if (kind == NumberKind::Single && ParseDouble(text)) return UnreadReason::TooLarge;
  return UnreadReason::NotANumber;
}

std::string UnreadNote(std::string_view field, std::string_view text, UnreadReason why,
                       std::string_view stays) {
  std::string out(field);
  switch (why) {
    case UnreadReason::Empty:
      out += ": the field is empty";
      break;
    case UnreadReason::NotANumber:
      out += ": ";
      appendQuoted(out, text);
      out += " is not a number";
      break;
    case UnreadReason::TooLarge:
      out += ": ";
      appendQuoted(out, text);
      out += " is too large";
      break;
  }
  out += "; it stays ";
  out += stays;
  out += '.';
  return out;
}

}  // namespace velk
