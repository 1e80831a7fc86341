// The kinds of option values: how each is checked, stored and named.
#include <charconv>
#include <optional>
#include <utility>

#include "cli/options.h"

namespace velk::cli {
namespace {

// Plain decimal digits, at most 19 of them (so that every such text fits 64 bits).
std::optional<unsigned long long> Digits(std::string_view text) {
  // Leading zeros count towards the 19, so "007" reads as 7 but twenty zeros are refused. The
  // largest text, nineteen nines, is below 2^64 (about 1.8 * 10^19).
  if (text.empty() || text.size() > 19) return std::nullopt;
  unsigned long long v = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars stops at the first non-digit without an error, so the end is compared too: "12x"
  // stops after "12" and is refused.
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
  return v;
}

// A bound as messages and help write it: 10^k for the powers of ten from 10^6 up.
std::string WholeBound(unsigned long long n) {
  int exponent = 0;
  unsigned long long rest = n;
  // The test for at least 10 also keeps out 0, which would divide evenly for ever. 1000000 ends
  // with rest 1 and exponent 6 and reads 10^6; 2000000 ends with rest 2 and 100000 with exponent
  // 5, so both are written in full.
  while (rest >= 10 && rest % 10 == 0) {
    rest /= 10;
    ++exponent;
  }
  if (rest == 1 && exponent >= 6) return "10^" + std::to_string(exponent);
  return std::to_string(n);
}

// The shortest decimal text that reads back as the same double.
std::string RealText(double v) {
  char text[32];
  // to_chars writes no terminating zero, so the string has to end at r.ptr.
  const auto r = std::to_chars(text, text + sizeof text, v);
  return std::string(text, r.ptr);
}

}  // namespace

// takesValue stays false, so Parse hands store an empty text, which it ignores. The lambdas hold a
// reference to the field, as in Real, File and Size, so the field must outlive the Arg.
Arg Flag(bool& field, bool value) {
  Arg a;
  a.store = [&field, value](std::string_view) {
    field = value;
    return true;
  };
  a.show = [&field] { return std::string(field ? "on" : "off"); };
  return a;
}

Arg WholeNumber(unsigned long long lo, unsigned long long hi,
                std::function<void(unsigned long long)> store, std::function<std::string()> show) {
  Arg a;
  a.takesValue = true;
  a.need = "a whole number from " + WholeBound(lo) + " to " + WholeBound(hi);
  a.range = WholeBound(lo) + ".." + WholeBound(hi);
  a.store = [lo, hi, store = std::move(store)](std::string_view text) {
    const auto n = Digits(text);
    // The setter runs only after the range test, so a refused number leaves the field as it was
    // and the cast in Whole loses nothing.
    if (!n || *n < lo || *n > hi) return false;
    store(*n);
    return true;
  };
  a.show = std::move(show);
  return a;
}

Arg Real(double& field, double lo, double hi, std::optional<double> (*parse)(std::string_view)) {
  Arg a;
  a.takesValue = true;
  a.need = "a number from " + RealText(lo) + " to " + RealText(hi);
  a.range = RealText(lo) + ".." + RealText(hi);
  a.store = [&field, lo, hi, parse](std::string_view text) {
    if (parse) {
      const std::optional<double> v = parse(text);
      if (!v || !(*v >= lo && *v <= hi)) return false;
      field = *v;
      return true;
    }
    double v = 0;
    const char* end = text.data() + text.size();
    // The fixed format leaves an exponent unread: "1e3" stops at the 'e', short of the end, and is
    // refused. Reading into a local keeps a refused value out of the field.
    const auto r = std::from_chars(text.data(), end, v, std::chars_format::fixed);
    // Written so that NaN fails too.
    if (text.empty() || r.ec != std::errc() || r.ptr != end || !(v >= lo && v <= hi)) return false;
    field = v;
    return true;
  };
  a.show = [&field] { return RealText(field); };
  return a;
}

Arg File(std::string& field, FileKind kind) {
  Arg a;
  a.takesValue = true;
  const bool dash = kind == FileKind::Output;
  a.need = dash ? "a file name or -" : "a file name";
  a.store = [&field, dash](std::string_view text) {
    if (text.empty() || (!dash && text == "-")) return false;
    field = text;
    return true;
  };
  a.show = [&field] { return field; };
  return a;
}

Arg Size(int& width, int& height, int lo, int hi) {
  // A negative lo would become a huge number in the unsigned comparison below.
  if (lo < 0 || lo > hi) throw std::logic_error("cli::Size: no sizes in the range");
  Arg a;
  a.takesValue = true;
  a.need = "WxH with whole numbers from " + WholeBound(lo) + " to " + WholeBound(hi);
  a.range = WholeBound(lo) + ".." + WholeBound(hi);
  a.store = [&width, &height, lo, hi](std::string_view text) {
    // Splits at the first 'x'. A second one lands in the height, so "640x480x2" fails on "480x2",
    // and "x480" fails on its empty width.
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    const auto w = Digits(text.substr(0, x));
    const auto h = Digits(text.substr(x + 1));
    const auto within = [lo, hi](std::optional<unsigned long long> n) {
      return n && *n >= static_cast<unsigned long long>(lo) &&
             *n <= static_cast<unsigned long long>(hi);
    };
    // Both are tested before either is stored, so a bad height cannot leave a new width behind.
    if (!within(w) || !within(h)) return false;
    width = static_cast<int>(*w);
    height = static_cast<int>(*h);
    return true;
  };
  a.show = [&width, &height] { return std::to_string(width) + "x" + std::to_string(height); };
  return a;
}

Arg NamedChoice(std::vector<std::string> names, std::function<void(std::size_t)> store,
                std::function<std::string()> show) {
  if (names.empty()) throw std::logic_error("cli::Choice: nothing to choose");
  Arg a;
  a.takesValue = true;
  for (std::size_t k = 0; k < names.size(); ++k) {
    // Three names give the need "a, b or c" and the range "a|b|c".
    a.need += k == 0 ? "" : k + 1 == names.size() ? " or " : ", ";
    a.need += names[k];
    a.range += (k == 0 ? "" : "|") + names[k];
  }
  // This moves names away, so need and range must be complete by now.
  a.store = [names = std::move(names), store = std::move(store)](std::string_view text) {
    for (std::size_t k = 0; k < names.size(); ++k)
      if (text == names[k]) {
        store(k);
        return true;
      }
    return false;
  };
  a.show = std::move(show);
  return a;
}

Arg Parsed(std::string need, std::string range, std::function<bool(std::string_view)> store,
           std::function<std::string()> show) {
  Arg a;
  a.takesValue = true;
  a.need = std::move(need);
  a.range = std::move(range);
  a.store = std::move(store);
  a.show = std::move(show);
  return a;
}

}  // namespace velk::cli
