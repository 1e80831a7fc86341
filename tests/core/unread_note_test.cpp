// What is said of a text not read as a number: why, for each kind of reading, and the
// sentence with the text quoted (shortened when long, never inside a character).
#include "core/unread_note.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace velk {
namespace {

using K = NumberKind;
using R = UnreadReason;

TEST(UnreadNote, WhyATextIsNotReadForEachKind) {
  struct Case {
    const char* text;
    K kind;
    std::optional<R> why;
  };
  const Case cases[] = {
      {"0.8", K::Single, std::nullopt},    {" -2.5e1 ", K::Single, std::nullopt},
      {"", K::Single, R::Empty},           {"   ", K::Double, R::Empty},
      {"abc", K::Single, R::NotANumber},   {"17h", K::Double, R::NotANumber},
      {"-", K::Whole, R::NotANumber},      {"0,5", K::Single, R::NotANumber},
      {"1e39", K::Single, R::TooLarge},    {"1e39", K::Double, std::nullopt},
      {"1e400", K::Double, R::NotANumber}, {"1e400", K::Single, R::NotANumber},
      {"2.5", K::Whole, std::nullopt},     {"99999999999999999999", K::Whole, std::nullopt},
      {"12x", K::Whole, R::NotANumber},    {"", K::Whole, R::Empty},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\" as kind " + std::to_string(int(c.kind)));
    EXPECT_EQ(WhyUnread(c.text, c.kind), c.why);
  }
}

TEST(UnreadNote, TheSentenceQuotesTheTextAndSaysWhatStays) {
  struct Case {
    std::string text;
    R why;
    std::string note;
  };
  const Case cases[] = {
      {"abc", R::NotANumber, "Gravity: \"abc\" is not a number; it stays 0.8."},
      {"", R::Empty, "Gravity: the field is empty; it stays 0.8."},
      {"1e39", R::TooLarge, "Gravity: \"1e39\" is too large; it stays 0.8."},
      // 24 bytes are quoted whole; a longer text by its first 20 and "...".
      {"abcdefghijklmnopqrstuvwx", R::NotANumber,
       "Gravity: \"abcdefghijklmnopqrstuvwx\" is not a number; it stays 0.8."},
      {"abcdefghijklmnopqrstuvwxy", R::NotANumber,
       "Gravity: \"abcdefghijklmnopqrst...\" is not a number; it stays 0.8."},
      // A cut that would fall inside "é" (two bytes at 19 and 20) comes before it.
      {"abcdefghijklmnopqrs\xC3\xA9xyz12", R::NotANumber,
       "Gravity: \"abcdefghijklmnopqrs...\" is not a number; it stays 0.8."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(UnreadNote("Gravity", c.text, c.why, "0.8"), c.note);
  }
}

}  // namespace
}  // namespace velk
