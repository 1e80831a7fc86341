// Number text: how 32-bit and 64-bit floats and whole numbers are written as text and
// read back. Used by the scene file, the settings dialog and the labels. Locale-free.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velk {

// General decimal form with at most 7 significant digits: "0.4", "-12.5", "1E-05",
// "1E+07", "0" for either zero.
std::string FormatSingle(float v);
// The same with at most 15 significant digits.
std::string FormatDouble(double v);
// Decimal digits with a leading "-" when negative.
std::string FormatWhole(long long v);

// Reads a whole text as a decimal number: optional spaces around, optional sign
// ("+" or "-"), digits with an optional "." and fraction, optional exponent
// ("E" or "e", optional sign, digits). Returns nothing for any other text and for
// a value beyond the type's finite range; a text that underflows reads as 0 or
// the nearest subnormal. The 32-bit form rounds the text once, straight to float.
std::optional<float> ParseSingle(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);
// The nearest whole number to a decimal text, an exact half going to the even
// neighbour; clamped to lo..hi.
std::optional<long long> ParseWhole(std::string_view text, long long lo, long long hi);

// The text without the spaces (character 32 only) at its beginning and end.
std::string_view TrimSpaces(std::string_view text);

// The number with which a text begins, read as far as the text forms a number
// ("." as decimal point); 0 when it does not begin with one.
double LeadingNumber(std::string_view text);

}  // namespace velk
