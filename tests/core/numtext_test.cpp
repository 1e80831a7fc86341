// Number text: the written forms of 32-bit and 64-bit floats and whole numbers, and
// reading them back.
#include "core/numtext.h"

#include <gtest/gtest.h>
#include <locale.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace velk {
namespace {

struct FloatCase {
  float value;
  const char* text;
};

TEST(FormatSingle, WritesTheGeneralFormWithSevenDigits) {
  const FloatCase cases[] = {
      {0.4f, "0.4"},
      {3.0f, "3"},
      {-12.5f, "-12.5"},
      {0.01f, "0.01"},
      {1e7f, "1E+07"},
      {2.0f / 3.0f, "0.6666667"},
      {-2.0f / 3.0f, "-0.6666667"},
      {0.0f, "0"},
      {-0.0f, "0"},
      {100.0f, "100"},
      {60.0f, "60"},
      {1.0f / 3.0f, "0.3333333"},
      // Exponent boundaries: -4 and 6 are positional, -5 and 7 scientific.
      {0.00012345f, "0.00012345"},
      {0.00001234f, "1.234E-05"},
      {999999.0f, "999999"},
      {1234567.0f, "1234567"},
      {9999999.0f, "9999999"},
      {12345678.0f, "1.234568E+07"},
      {-1e7f, "-1E+07"},
      // Rounding that carries into a new digit moves the value into the next decade:
      // each of these floats lies just below its power of ten.
      {0.0001f, "0.0001"},  // 9.99999975E-05: from scientific to positional
      {1e-5f, "1E-05"},     // 9.99999975E-06
      {1e11f, "1E+11"},     // 99999998000
      {0.09999998f, "0.09999998"},
      {9999999.5f, "1E+07"},
      {99999.99f, "99999.99"},
      // Large and tiny exponents, three exponent digits when needed.
      {1e20f, "1E+20"},
      {3.4028235e38f, "3.402823E+38"},
      {1.17549435e-38f, "1.175494E-38"},
      {1.4e-45f, "1.401298E-45"},
      {123456.7f, "123456.7"},
      {1.5f, "1.5"},
      {-0.5f, "-0.5"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatSingle(c.value), c.text) << c.text;
}

struct DoubleCase {
  double value;
  const char* text;
};

TEST(FormatDouble, WritesTheGeneralFormWithFifteenDigits) {
  const DoubleCase cases[] = {
      {2.0 / 3.0, "0.666666666666667"},
      {-2.0 / 3.0, "-0.666666666666667"},
      {1.25, "1.25"},
      {-0.5, "-0.5"},
      {-4.5, "-4.5"},
      {0.0, "0"},
      {-0.0, "0"},
      {0.1, "0.1"},
      {0.0001, "0.0001"},
      {0.00001, "1E-05"},
      {99999999999999.0, "99999999999999"},
      {999999999999999.0, "999999999999999"},
      {1e15, "1E+15"},
      {9999999999999999.0, "1E+16"},
      {0.1 + 0.2, "0.3"},
      {1e100, "1E+100"},
      {-1e-300, "-1E-300"},
      {4.9406564584124654e-324, "4.94065645841247E-324"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatDouble(c.value), c.text) << c.text;
}

TEST(FormatWhole, WritesDigitsWithAMinusWhenNegative) {
  EXPECT_EQ(FormatWhole(0), "0");
  EXPECT_EQ(FormatWhole(180), "180");
  EXPECT_EQ(FormatWhole(-32768), "-32768");
  EXPECT_EQ(FormatWhole(std::numeric_limits<long long>::min()), "-9223372036854775808");
}

struct ParseCase {
  const char* text;
  bool ok;
  double value;  // exact for the float cases given here
};

TEST(ParseSingle, ReadsDecimalNumbersAndRefusesEverythingElse) {
  const ParseCase cases[] = {
      {"0.4", true, 0.4f},
      {"3", true, 3},
      {"-12.5", true, -12.5},
      {"+7", true, 7},
      {"  42  ", true, 42},
      {" -1E+07", true, -1e7},
      {"1e-05", true, 1e-5f},
      {"5.", true, 5},
      {".25", true, 0.25},
      {"-0", true, -0.0},
      {"007", true, 7},
      {"1E+0000000000000000000000000000001", true, 10},
      {"3.4028235E+38", true, 3.4028235e38f},
      // Beyond the finite range: the halfway point above the largest float rounds to
      // infinity.
      {"3.4028236E+38", false, 0},
      {"1E+39", false, 0},
      {"-1e999999999999", false, 0},
      // Underflow reads as zero or the nearest subnormal.
      {"1E-40", true, 9.99994610111476e-41},
      {"1.401298E-45", true, 1.401298464324817e-45},
      {"7.1e-46", true, 1.401298464324817e-45},
      {"7e-46", true, 0},
      {"-1e-50", true, -0.0},
      {"1e-99999999999", true, 0},
      // Not a number.
      {"", false, 0},
      {" ", false, 0},
      {"-", false, 0},
      {"+", false, 0},
      {".", false, 0},
      {"e5", false, 0},
      {"1e", false, 0},
      {"1e+", false, 0},
      {"1.2.3", false, 0},
      {"12abc", false, 0},
      {"--1", false, 0},
      {"+-1", false, 0},
      {"1 2", false, 0},
      {"\t1", false, 0},
      {"1\n", false, 0},
      {"nan", false, 0},
      {"inf", false, 0},
      {"Infinity", false, 0},
      {"0x10", false, 0},
      {"1,5", false, 0},
  };
  for (const auto& c : cases) {
    const auto v = ParseSingle(c.text);
    ASSERT_EQ(v.has_value(), c.ok) << '"' << c.text << '"';
    if (!c.ok) continue;
    EXPECT_EQ(*v, static_cast<float>(c.value)) << c.text;
    EXPECT_EQ(std::signbit(*v), std::signbit(c.value)) << c.text;
  }
}

TEST(ParseSingle, RoundsTheTextOnceStraightToFloat) {
  // The text lies just above the midpoint between 1 and the next float. Through a double
  // it would first land on the midpoint itself and then go to even, to 1.
  const auto v = ParseSingle("1.00000005960464478");
  ASSERT_TRUE(v);
  EXPECT_EQ(*v, std::nextafter(1.0f, 2.0f));
  // The exact midpoint goes to even.
  EXPECT_EQ(ParseSingle("1.000000059604644775390625"), 1.0f);
}

TEST(ParseDouble, ReadsDecimalNumbersAndRefusesEverythingElse) {
  const ParseCase cases[] = {
      {"0.666666666666667", true, 0.666666666666667},
      {"+1.25", true, 1.25},
      {" -4.5 ", true, -4.5},
      {"1E+300", true, 1e300},
      {"1.7976931348623157E+308", true, 1.7976931348623157e308},
      {"1.8E+308", false, 0},
      {"4.9E-324", true, 4.9406564584124654e-324},
      {"2E-324", true, 0},
      {"-1E-400", true, -0.0},
      {"abc", false, 0},
      {"1.5x", false, 0},
      {"", false, 0},
  };
  for (const auto& c : cases) {
    const auto v = ParseDouble(c.text);
    ASSERT_EQ(v.has_value(), c.ok) << '"' << c.text << '"';
    if (!c.ok) continue;
    EXPECT_EQ(*v, c.value) << c.text;
    EXPECT_EQ(std::signbit(*v), std::signbit(c.value)) << c.text;
  }
}

struct WholeCase {
  const char* text;
  long long lo, hi;
  bool ok;
  long long value;
};

TEST(ParseWhole, RoundsToNearestHalvesToEvenFromTheDigits) {
  constexpr long long kMin = std::numeric_limits<long long>::min();
  constexpr long long kMax = std::numeric_limits<long long>::max();
  const WholeCase cases[] = {
      {"12.5", -100, 100, true, 12},
      {"13.5", -100, 100, true, 14},
      {"-12.5", -100, 100, true, -12},
      {"-13.5", -100, 100, true, -14},
      {"0.5", -100, 100, true, 0},
      {"1.5", -100, 100, true, 2},
      {"0.49999999999999999999", -100, 100, true, 0},
      {"2.5000000000000001", -100, 100, true, 3},
      {"2.4999999999999999", -100, 100, true, 2},
      {"180", -32768, 32767, true, 180},
      {"1.8E+02", -32768, 32767, true, 180},
      {"25E-1", -100, 100, true, 2},
      {"35E-1", -100, 100, true, 4},
      {"0.05E+1", -100, 100, true, 0},
      {"0.0000051E+6", -100, 100, true, 5},
      {"-0.4", -100, 100, true, 0},
      {"+3", -100, 100, true, 3},
      {" 7 ", -100, 100, true, 7},
      {"000", -100, 100, true, 0},
      {"1E-99999999999", -100, 100, true, 0},
      // Clamping.
      {"40000", -32768, 32767, true, 32767},
      {"-40000", -32768, 32767, true, -32768},
      {"256", 0, 255, true, 255},
      {"-1", 0, 255, true, 0},
      {"1E+400", 0, 255, true, 255},
      {"-1E+400", 0, 255, true, 0},
      {"9223372036854775807", kMin, kMax, true, kMax},
      {"9223372036854775808", kMin, kMax, true, kMax},
      {"-9223372036854775808", kMin, kMax, true, kMin},
      {"-9223372036854775809", kMin, kMax, true, kMin},
      {"99999999999999999999999", kMin, kMax, true, kMax},
      {"-9223372036854775807.5", kMin, kMax, true, kMin},
      // Not a number.
      {"", 0, 255, false, 0},
      {"1x", 0, 255, false, 0},
      {"nan", 0, 255, false, 0},
      {"0x1", 0, 255, false, 0},
  };
  for (const auto& c : cases) {
    const auto v = ParseWhole(c.text, c.lo, c.hi);
    ASSERT_EQ(v.has_value(), c.ok) << '"' << c.text << '"';
    if (c.ok) {
      EXPECT_EQ(*v, c.value) << c.text;
    }
  }
}

TEST(LeadingNumber, ReadsAsFarAsTheTextFormsANumber) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"25", 25},
      {"2.5abc", 2.5},
      {"  -3", -3},
      {"-", 0},
      {"", 0},
      {"abc", 0},
      {"1e", 1},
      {"1e2x", 100},
      {".5.5", 0.5},
      {"+4-", 4},
      {"1E+999", HUGE_VAL},
      {"-1E+999", -HUGE_VAL},
      {"1E-999", 0},
      {"1,5", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(LeadingNumber(c.text), c.value) << c.text;
}

// The C library's reading under the "C" locale: an independent correctly rounded reader.
float referenceStrtof(const std::string& s) {
  static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  const locale_t old = uselocale(loc);
  const float v = std::strtof(s.c_str(), nullptr);
  uselocale(old);
  return v;
}

TEST(NumberTextRoundTrip, RandomFloatsReadBackAsTheNearestFloatToTheirText) {
  std::mt19937 rng(12345);
  std::uniform_int_distribution<std::uint32_t> bits;
  for (int i = 0; i < 200000; ++i) {
    const std::uint32_t b = bits(rng);
    float f;
    std::memcpy(&f, &b, sizeof f);
    if (!std::isfinite(f)) continue;
    const std::string text = FormatSingle(f);
    const auto back = ParseSingle(text);
    ASSERT_TRUE(back) << text;
    ASSERT_EQ(*back, referenceStrtof(text)) << text;
    // Seven digits are fewer than a float needs, so the value may move, but never by
    // more than half a unit of the seventh digit plus half a float spacing.
    const double diff = std::fabs(static_cast<double>(*back) - f);
    const double halfUlp = 0.5 * (std::nextafter(std::fabs(f), INFINITY) - std::fabs(f));
    ASSERT_LE(diff, (5e-7 * std::fabs(f) + halfUlp) * (1 + 1e-9)) << text;
  }
}

TEST(NumberTextRoundTrip, RandomDoublesKeepTheirFifteenDigitText) {
  std::mt19937_64 rng(6789);
  for (int i = 0; i < 200000; ++i) {
    const std::uint64_t b = rng();
    double d;
    std::memcpy(&d, &b, sizeof d);
    if (!std::isfinite(d) || std::fabs(d) > 1.79769313486231e308) continue;
    const std::string text = FormatDouble(d);
    const auto back = ParseDouble(text);
    ASSERT_TRUE(back) << text;
    // Fifteen digits survive a trip through a double: the text comes back unchanged.
    ASSERT_EQ(FormatDouble(*back), text);
    ASSERT_LE(std::fabs(*back - d), 5.1e-15 * std::fabs(d) + 1e-323) << text;
  }
}

TEST(NumberTextRoundTrip, ScaledValuesOfEveryDecadeReadBack) {
  // Values as a scene holds them: positions, lengths and settings of every size.
  std::mt19937 rng(4);
  std::uniform_real_distribution<double> mant(1.0, 10.0);
  for (int e = -45; e <= 38; ++e) {
    for (int k = 0; k < 200; ++k) {
      const float f = static_cast<float>(mant(rng) * std::pow(10.0, e));
      if (!std::isfinite(f) || f == 0) continue;
      const std::string text = FormatSingle(f);
      const auto back = ParseSingle(text);
      ASSERT_TRUE(back) << text;
      ASSERT_EQ(*back, referenceStrtof(text)) << text;
    }
  }
}

}  // namespace
}  // namespace velk
