#include "sim/sim_options.h"

#include <charconv>
#include <iterator>
#include <optional>
#include <string_view>
#include <utility>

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
  bool goalGiven = false;
  bool keepHeightGiven = false;
  std::string sceneOption;  // the first option that only a scene run takes
  std::string viewOption;   // the last View toggle given
  bool fpsGiven = false;
  bool lanesGiven = false;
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
      if (sceneOption.empty()) sceneOption = a;
    } else if (a == "--size") {
      if (!value(v) || !parseSize(v, o.width, o.height))
        return SimUsageError{"--size needs WxH with whole numbers from 1 to 32767, not '" + v +
                             "'"};
      if (sceneOption.empty()) sceneOption = a;
    } else if (a == "--no-ceiling") {
      o.ceiling = false;
      if (sceneOption.empty()) sceneOption = a;
    } else if (a == "--no-walls") {
      o.walls = false;
      if (sceneOption.empty()) sceneOption = a;
    } else if (a == "--no-auto-reverse") {
      o.autoReverse = false;
      if (sceneOption.empty()) sceneOption = a;
    } else if (a == "--paused") {
      o.paused = true;
      if (sceneOption.empty()) sceneOption = a;
    } else if (a == "--bench") {
      o.bench = true;
      if (sceneOption.empty()) sceneOption = a;
    } else if (a == "--lanes") {
      const auto n = value(v) ? digits(v, kMaxSimLanes) : std::nullopt;
      if (!n || *n == 0)
        return SimUsageError{"--lanes needs a whole number from 1 to 4096, not '" + v + "'"};
      o.lanes = static_cast<int>(*n);
      lanesGiven = true;
      if (sceneOption.empty()) sceneOption = a;
    } else if (a == "--png" || a == "--gif" || a == "--trace") {
      if (!value(v) || v.empty()) return SimUsageError{a + " needs a file name"};
      (a == "--png" ? o.png : a == "--gif" ? o.gif : o.trace) = v;
      if (sceneOption.empty()) sceneOption = a;
    } else if (a == "--every") {
      const auto n = value(v) ? digits(v, 1'000'000'000'000ULL) : std::nullopt;
      if (!n || *n == 0)
        return SimUsageError{"--every needs a whole number from 1 to 10^12, not '" + v + "'"};
      o.every = *n;
      if (sceneOption.empty()) sceneOption = a;
    } else if (a == "--fps") {
      const auto n = value(v) ? digits(v, 50) : std::nullopt;
      if (!n || *n == 0)
        return SimUsageError{"--fps needs a whole number from 1 to 50, not '" + v + "'"};
      o.fps = static_cast<int>(*n);
      fpsGiven = true;
      if (sceneOption.empty()) sceneOption = a;
    } else if (a == "--handles" || a == "--no-vertices" || a == "--no-links") {
      (a == "--handles"       ? o.handles
       : a == "--no-vertices" ? o.vertices
                              : o.links) = a == "--handles";
      viewOption = a;
      if (sceneOption.empty()) sceneOption = a;
    } else if (a == "--report") {
      o.report = true;
    } else if (a == "--goal") {
      const auto g = value(v) ? ParseGoal(v) : std::nullopt;
      if (!g) return SimUsageError{"--goal needs walk, walk-left or jump, not '" + v + "'"};
      o.trial.goal = *g;
      goalGiven = true;
    } else if (a == "--keep-height") {
      const auto f = value(v) ? ParseKeepHeight(v) : std::nullopt;
      if (!f) return SimUsageError{"--keep-height needs a number from 0 to 1, not '" + v + "'"};
      o.trial.keepHeight = *f;
      keepHeightGiven = true;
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
  if (o.report) {
    // The trial fixes its own set-up and prints a report, not a scene.
    if (!sceneOption.empty()) return SimUsageError{sceneOption + " does not go with --report"};
    if (!goalGiven) return SimUsageError{"--report needs --goal walk, walk-left or jump"};
    o.trial.steps = o.stepsGiven ? o.steps : kDefaultTrialSteps;
    return o;
  }
  if (goalGiven) return SimUsageError{"--goal goes only with --report"};
  if (lanesGiven && !o.bench) return SimUsageError{"--lanes goes only with --bench"};
  if (keepHeightGiven) return SimUsageError{"--keep-height goes only with --report"};
  // The pictures and the trace.
  const bool pictures = !o.png.empty() || !o.gif.empty();
  const bool exports = pictures || !o.trace.empty();
#if !defined(VELK_SIM_EXPORTS) && !defined(VELK_SIM_HELPER)
  if (exports)
    return SimUsageError{
        "this velk-sim was built without the renderer: no --png, --gif or --trace"};
#endif
  if (o.bench && exports)
    return SimUsageError{(!o.png.empty()   ? "--png"
                          : !o.gif.empty() ? "--gif"
                                           : "--trace") +
                         std::string(" does not go with --bench")};
  if (!viewOption.empty() && !pictures)
    return SimUsageError{viewOption + " goes only with --png or --gif"};
  if (o.every != 0 && o.gif.empty() && o.trace.empty())
    return SimUsageError{"--every goes only with --gif or --trace"};
  if (fpsGiven && o.gif.empty()) return SimUsageError{"--fps goes only with --gif"};
  // Each output its own file, and at most one of them standard output.
  const std::pair<const char*, const std::string*> outputs[] = {
      {"--out", &o.out}, {"--png", &o.png}, {"--gif", &o.gif}, {"--trace", &o.trace}};
  for (std::size_t i = 0; i < std::size(outputs); ++i)
    for (std::size_t j = i + 1; j < std::size(outputs); ++j) {
      const std::string &a = *outputs[i].second, &b = *outputs[j].second;
      if (a.empty() || a != b) continue;
      if (a == "-")
        return SimUsageError{std::string(outputs[i].first) + " and " + outputs[j].first +
                             " cannot both write standard output"};
      return SimUsageError{std::string(outputs[i].first) + " and " + outputs[j].first +
                           " name the same file '" + a + "'"};
    }
  if (o.bench && !o.stepsGiven) o.steps = kDefaultBenchSteps;
  return o;
}

}  // namespace velk
