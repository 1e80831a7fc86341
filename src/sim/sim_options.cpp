#include "sim/sim_options.h"

#include <charconv>
#include <optional>
#include <string_view>

namespace velk {
namespace {

// A whole number written as plain decimal digits, within 0..max.
std::optional<unsigned long long> digits(std::string_view t, unsigned long long max) {
  if (t.empty() || t.size() > 19) return std::nullopt;
  unsigned long long v = 0;
  const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  if (r.ec != std::errc() || r.ptr != t.data() + t.size() || v > max) return std::nullopt;
  return v;
}

// The view's width and height, each 1..32767 (the scene holds them in 16 bits).
bool parseSize(std::string_view t, int& w, int& h) {
  const std::size_t x = t.find('x');
  if (x == std::string_view::npos) return false;
  const auto wv = digits(t.substr(0, x), 32767);
  const auto hv = digits(t.substr(x + 1), 32767);
  if (!wv || !hv || *wv == 0 || *hv == 0) return false;
  w = static_cast<int>(*wv);
  h = static_cast<int>(*hv);
  return true;
}

}  // namespace

std::variant<SimOptions, SimUsageError, SimHelp> ParseSimOptions(
    const std::vector<std::string>& args) {
  SimOptions o;
  bool haveIn = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& v) {
      if (i + 1 >= args.size()) return false;
      v = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") return SimHelp{};
    if (a == "--steps") {
      if (!value(v)) return SimUsageError{"--steps needs a whole number"};
      const auto n = digits(v, 1'000'000'000'000ULL);
      if (!n) return SimUsageError{"--steps needs a whole number from 0 to 10^12, not '" + v + "'"};
      o.steps = *n;
      o.stepsGiven = true;
    } else if (a == "--out") {
      if (!value(v) || v.empty()) return SimUsageError{"--out needs a file name"};
      o.out = v;
    } else if (a == "--size") {
      if (!value(v) || !parseSize(v, o.width, o.height))
        return SimUsageError{"--size needs WxH with whole numbers from 1 to 32767, not '" + v +
                             "'"};
    } else if (a == "--no-ceiling") {
      o.ceiling = false;
    } else if (a == "--no-walls") {
      o.walls = false;
    } else if (a == "--no-auto-reverse") {
      o.autoReverse = false;
    } else if (a == "--paused") {
      o.paused = true;
    } else if (a == "--bench") {
      o.bench = true;
    } else if (a.size() > 1 && a[0] == '-') {
      return SimUsageError{"unknown option '" + a + "'"};
    } else if (haveIn) {
      return SimUsageError{"more than one input file ('" + o.in + "', '" + a + "')"};
    } else {
      o.in = a;
      haveIn = true;
    }
  }
  if (!haveIn) return SimUsageError{"no input file"};
  if (o.bench && !o.stepsGiven) o.steps = kDefaultBenchSteps;
  return o;
}

}  // namespace velk
