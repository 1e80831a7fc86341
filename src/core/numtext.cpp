#include "core/numtext.h"

#include <locale.h>  // newlocale, uselocale (POSIX)

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>

namespace velk {

std::string_view TrimSpaces(std::string_view t) {
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  return t;
}

namespace {

// ---- Writing --------------------------------------------------------------------------

// Lays out a value in the general decimal form from its correctly rounded significant
// digits. `sci` is std::to_chars' scientific text with precision - 1 fraction digits,
// e.g. "-6.666667e-01"; to_chars has already carried a rounding into a new digit
// (9999999.5f gives "1.000000e+07"), so the exponent is the rounded value's exponent.
// Positional notation for exponents -4..maxPositional, scientific otherwise.
std::string layOut(std::string_view sci, int maxPositional) {
  // Built in fixed buffers: the longest text is 22 characters ("-1.23456789012345E-308").
  char digits[24];
  std::size_t nd = 0;
  char out[48];
  std::size_t n = 0;
  std::size_t i = 0;
  if (sci[i] == '-') {
    out[n++] = '-';
    ++i;
  }
  for (; i < sci.size() && sci[i] != 'e'; ++i)
    if (sci[i] != '.') digits[nd++] = sci[i];
  int exp10 = 0;
  std::from_chars(sci.data() + i + 1 + (sci[i + 1] == '+'), sci.data() + sci.size(), exp10);
  // Trailing zeros of the fraction go; at least the leading digit stays.
  while (nd > 1 && digits[nd - 1] == '0') --nd;
  auto put = [&](const char* p, std::size_t k) {
    std::memcpy(out + n, p, k);
    n += k;
  };
  auto zeros = [&](std::size_t k) {
    std::memset(out + n, '0', k);
    n += k;
  };

  if (exp10 >= -4 && exp10 <= maxPositional) {
    if (exp10 < 0) {
      // A magnitude below 1: "0.", the leading zeros, then the digits.
      put("0.", 2);
      zeros(static_cast<std::size_t>(-exp10 - 1));
      put(digits, nd);
    } else {
      const std::size_t intDigits = static_cast<std::size_t>(exp10) + 1;
      if (nd <= intDigits) {
        put(digits, nd);
        zeros(intDigits - nd);
      } else {
        put(digits, intDigits);
        out[n++] = '.';
        put(digits + intDigits, nd - intDigits);
      }
    }
    return std::string(out, n);
  }
  // Scientific: mantissa, "E", the exponent's sign and at least two exponent digits.
  out[n++] = digits[0];
  if (nd > 1) {
    out[n++] = '.';
    put(digits + 1, nd - 1);
  }
  out[n++] = 'E';
  out[n++] = exp10 < 0 ? '-' : '+';
  const int mag = exp10 < 0 ? -exp10 : exp10;
  if (mag < 10) out[n++] = '0';
  n = static_cast<std::size_t>(std::to_chars(out + n, out + sizeof out, mag).ptr - out);
  return std::string(out, n);
}

template <typename T>
std::string formatGeneral(T v, int significant) {
  if (v == 0) return "0";  // either zero
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
  std::array<char, 64> buf;
  // Correctly rounded to `significant` digits, from the exact binary value of v.
  const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), v,
                               std::chars_format::scientific, significant - 1);
  return layOut(std::string_view(buf.data(), static_cast<std::size_t>(r.ptr - buf.data())),
                significant - 1);
}

// ---- Reading --------------------------------------------------------------------------

// The pieces of a decimal number text: sign, mantissa digits around the point, exponent.
struct DecimalText {
  bool negative = false;
  std::string_view body;      // the text without sign and surrounding spaces
  std::string_view intPart;   // digits before the point
  std::string_view fracPart;  // digits after the point
  long long exponent = 0;     // saturated at +-1e9: far beyond every finite range
};

bool isDigit(char ch) { return ch >= '0' && ch <= '9'; }

// Reads the longest prefix of t that forms a number; returns its length, 0 for none.
std::size_t scanNumber(std::string_view t, DecimalText& d) {
  std::size_t i = 0;
  d = DecimalText{};
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) d.negative = t[i++] == '-';
  const std::size_t bodyStart = i;
  const std::size_t intStart = i;
  while (i < t.size() && isDigit(t[i])) ++i;
  d.intPart = t.substr(intStart, i - intStart);
  if (i < t.size() && t[i] == '.') {
    const std::size_t fracStart = ++i;
    while (i < t.size() && isDigit(t[i])) ++i;
    d.fracPart = t.substr(fracStart, i - fracStart);
  }
  if (d.intPart.empty() && d.fracPart.empty()) return 0;  // ".", "-", "e5", ""
  std::size_t end = i;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    std::size_t j = i + 1;
    bool expNegative = false;
    if (j < t.size() && (t[j] == '+' || t[j] == '-')) expNegative = t[j++] == '-';
    if (j < t.size() && isDigit(t[j])) {
      long long e = 0;
      for (; j < t.size() && isDigit(t[j]); ++j)
        e = std::min(e * 10 + (t[j] - '0'), 1'000'000'000LL);
      d.exponent = expNegative ? -e : e;
      end = j;
    }
  }
  d.body = t.substr(bodyStart, end - bodyStart);
  return end;
}

// The whole text (spaces around allowed) as a decimal number, or nothing.
std::optional<DecimalText> wholeNumberText(std::string_view text) {
  const std::string_view t = TrimSpaces(text);
  DecimalText d;
  const std::size_t n = scanNumber(t, d);
  if (n == 0 || n != t.size()) return std::nullopt;
  return d;
}

// True when the number's magnitude is below 1 (used to tell underflow from overflow).
bool magnitudeBelowOne(const DecimalText& d) {
  std::size_t lead = 0;  // position of the first non-zero digit in int+frac digits
  const std::size_t total = d.intPart.size() + d.fracPart.size();
  auto digitAt = [&](std::size_t k) {
    return k < d.intPart.size() ? d.intPart[k] : d.fracPart[k - d.intPart.size()];
  };
  while (lead < total && digitAt(lead) == '0') ++lead;
  if (lead == total) return true;  // zero
  // Decimal exponent of the leading digit.
  const long long e =
      static_cast<long long>(d.intPart.size()) - 1 - static_cast<long long>(lead) + d.exponent;
  return e < 0;
}

// The "C" locale, for the C library's conversions; made once.
locale_t cLocale() {
  static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return loc;
}

// Correctly rounded reading of a text that from_chars reported out of range because
// it lies below the smallest subnormal's half (libstdc++ gives out_of_range rather than
// zero): the C library reads it correctly rounded, under the "C" locale so that "."
// is the decimal point whatever the process locale is.
template <typename T>
T readTiny(std::string_view body) {
  const std::string s(body);
  const locale_t old = uselocale(cLocale());
  T v;
  if constexpr (std::is_same_v<T, float>)
    v = std::strtof(s.c_str(), nullptr);
  else
    v = std::strtod(s.c_str(), nullptr);
  uselocale(old);
  return v;
}

template <typename T>
std::optional<T> parseReal(std::string_view text) {
  const auto d = wholeNumberText(text);
  if (!d) return std::nullopt;
  // from_chars takes no "+" and we read the sign ourselves: negation is exact.
  T v{};
  const auto r = std::from_chars(d->body.data(), d->body.data() + d->body.size(), v,
                                 std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) {
    if (!magnitudeBelowOne(*d)) return std::nullopt;  // beyond the finite range
    v = readTiny<T>(d->body);
  } else if (r.ec != std::errc() || r.ptr != d->body.data() + d->body.size()) {
    return std::nullopt;
  }
  if (!std::isfinite(v)) return std::nullopt;
  return d->negative ? -v : v;
}

}  // namespace

std::string FormatSingle(float v) { return formatGeneral(v, 7); }

std::string FormatDouble(double v) { return formatGeneral(v, 15); }

std::string FormatWhole(long long v) {
  std::array<char, 24> buf;
  const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), v);
  return std::string(buf.data(), r.ptr);
}

std::optional<float> ParseSingle(std::string_view text) { return parseReal<float>(text); }

std::optional<double> ParseDouble(std::string_view text) { return parseReal<double>(text); }

std::optional<long long> ParseWhole(std::string_view text, long long lo, long long hi) {
  const auto d = wholeNumberText(text);
  if (!d) return std::nullopt;
  // Works on the decimal digits themselves, never through a binary float, so that
  // "2.5000000000000001" rounds up and "2.5" to even.
  std::string digits;
  digits.reserve(d->intPart.size() + d->fracPart.size());
  digits.append(d->intPart);
  digits.append(d->fracPart);
  const std::size_t firstNonZero = digits.find_first_not_of('0');
  if (firstNonZero == std::string::npos) return std::clamp(0LL, lo, hi);
  digits.erase(0, firstNonZero);
  // How many of the digits stand before the point once the exponent is applied.
  const long long intDigits = static_cast<long long>(d->intPart.size()) -
                              static_cast<long long>(firstNonZero) + d->exponent;

  // Magnitude of the integer part, saturating at 2^63: every such magnitude lies
  // beyond the range of long long, so it clamps to the limit on its side.
  constexpr unsigned long long kCap = 1ULL << 63;
  unsigned long long whole = 0;
  const long long nDigits = static_cast<long long>(digits.size());
  for (long long k = 0; k < intDigits && whole < kCap; ++k) {
    const unsigned digit = k < nDigits ? static_cast<unsigned>(digits[k] - '0') : 0U;
    whole = whole > (kCap - digit) / 10 ? kCap : whole * 10 + digit;
  }
  // The first digit after the point decides the rounding; the later ones break a tie.
  int firstFrac = 0;
  bool restNonZero = false;
  if (intDigits < 0) {
    restNonZero = true;  // every digit lies below the first fraction place: below 0.1
  } else {
    for (long long k = intDigits; k < nDigits; ++k) {
      if (k == intDigits)
        firstFrac = digits[k] - '0';
      else if (digits[k] != '0')
        restNonZero = true;
    }
  }
  // Nearest whole number, an exact half to the even neighbour.
  if (whole < kCap && (firstFrac > 5 || (firstFrac == 5 && (restNonZero || whole % 2 == 1))))
    ++whole;

  // Clamp to lo..hi; a saturated magnitude stands for a value beyond long long.
  long long v;
  if (d->negative)
    v = whole >= kCap ? std::numeric_limits<long long>::min() : -static_cast<long long>(whole);
  else
    v = whole >= kCap ? std::numeric_limits<long long>::max() : static_cast<long long>(whole);
  return std::clamp(v, lo, hi);
}

double LeadingNumber(std::string_view text) {
  std::string_view t = text;
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  DecimalText d;
  if (scanNumber(t, d) == 0) return 0;
  double v = 0;
  const auto r =
      std::from_chars(d.body.data(), d.body.data() + d.body.size(), v, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range)
    v = magnitudeBelowOne(d) ? readTiny<double>(d.body) : std::numeric_limits<double>::infinity();
  return d.negative ? -v : v;
}

}  // namespace velk
