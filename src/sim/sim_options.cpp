/*
 * Turns the arguments into a SimOptions in two stages. cli::Parse reads them by a table whose rows
 * set the fields of one SimOptions; then CheckReport or CheckSceneRun, chosen by --report, refuses
 * combinations that a single row cannot see and settles the step count where it depends on the
 * mode. The help text is made from the same table, so an option added there is both parsed and
 * described.
 */
#include "sim_options.h"

#include <iterator>
#include <optional>
#include <string_view>
#include <utility>

#include "core/camera.h"
#include "files/scene_reader.h"

namespace velk {
namespace {

// The view's sides are held in 16 bits by the scene.
constexpr int kMaxViewSide = 32767;
// A picture's sides: a GIF of 16384 x 16384 needs some 2 GB while it is made, a PNG half.
constexpr int kMaxPictureSide = 16384;

// Groups of options, for the checks after the table is read.
enum : unsigned {
  // These are bits, so a row can be in both groups. The view options are: the first bit has them
  // refused with --report, the second without a picture.
  kSceneRun = 1,     // only a run of the scene takes it, never --report
  kPictureView = 2,  // a View menu toggle of the pictures
};

// The two forms of the command line, after "usage: velk-sim ".
constexpr std::string_view kSceneRunForm =
    "IN.velk [--steps N] [--out OUT.velk] [--no-ceiling] [--walls | --no-walls]\n"
    "[--no-auto-reverse] [--paused] [--size WxH] [--bench [--lanes K]]\n"
    "[--png OUT.png] [--gif OUT.gif] [--trace OUT.csv] [--every K] [--fps F]\n"
    "[--handles] [--no-vertices] [--no-links] [--follow] [--zoom Z]";
constexpr std::string_view kReportForm = "IN.velk --report --goal G [--keep-height F] [--steps N]";

constexpr const char* kAbout =
    "Loads IN as the window's loader does, runs N physics steps without a window and\n"
    "writes the resulting scene (or, when --png, --gif or --trace is given, those alone;\n"
    "pictures are the window's Main view of that size, drawn by the same renderer). With\n"
    "--report it runs the trial of velk-evolve instead (Simulate mode, Auto Reverse off,\n"
    "ceiling on, side walls off, a 640x341 view) and prints one JSON line: goal, steps,\n"
    "keep_height, score, mean_x_moved, highest_lowest_height, lowest_mean_height_ratio,\n"
    "first_contact_step.";

// The rows of velk-sim's table of options, setting the fields of o, by what they serve and
// in the order of the help: the run, its pictures and trace, the optimiser's report.
std::vector<cli::Option> RunRows(SimOptions& o) {
  using cli::FileKind;
  // Of these rows only --steps stays outside the group, because the trial takes a step count too.
  const unsigned scene = kSceneRun;
  return {
      // flag, its value, what follows it and the field it sets, help, groups
      {"--steps", "N", cli::Whole(o.steps, 0, kMaxSimSteps),
       "physics steps to run, {range} (default {default}; 200000 with --bench;\n"
       "1000 with --report)"},
      {"--out", "OUT.velk", cli::File(o.out, FileKind::Output),
       "write the scene to OUT, - for standard output (default: -, or\n"
       "none when --png, --gif or --trace is given)",
       scene},
      {"--no-ceiling", "", cli::Flag(o.ceiling, false),
       "no ceiling, as with \"Ceiling Enabled\" unchecked (default: ceiling)", scene},
      {"--walls", "", cli::Flag(o.forceWalls),
       "side walls whatever the scene says (default: as the scene says,\n"
       "walls unless it holds S0)",
       scene},
      {"--no-walls", "", cli::Flag(o.noWalls),
       "no side walls (default: as the scene says): vertices pass the left\n"
       "and right edges of the view and Auto Reverse never fires",
       scene},
      {"--no-auto-reverse", "", cli::Flag(o.autoReverse, false),
       "the speed never reverses at a side wall (default: Auto Reverse on)", scene},
      {"--paused", "", cli::Flag(o.paused),
       "muscle cycle frozen, plain rest lengths (default: running)", scene},
      {"--size", "WxH", cli::Size(o.width, o.height, 1, kMaxViewSide),
       "the view in pixels, each {range} (default {default}): right wall\n"
       "at W - 3, ceiling at H - 6; at most 16384 a side with --png or --gif",
       scene},
      {"--bench", "", cli::Flag(o.bench),
       "print steps per second instead of the scene (default: off)", scene},
      {"--lanes", "K", cli::Whole(o.lanes, 1, kMaxSimLanes),
       "with --bench, default none (one scene, the single step): K\n"
       "copies of IN advanced together by the batch step, K from 1 to\n"
       "4096; prints lane-steps per second; --out gets the first copy",
       scene},
  };
}

std::vector<cli::Option> PictureRows(SimOptions& o) {
  using cli::FileKind;
  // --every and --fps are not in the view group: --every also serves the trace, and --fps needs a
  // GIF rather than just a picture. CheckSceneRun tests those two by themselves.
  const unsigned scene = kSceneRun, view = kSceneRun | kPictureView;
  return {
      {"--png", "OUT.png", cli::File(o.png, FileKind::Output),
       "the picture after the steps (default: none); - standard output", scene},
      {"--gif", "OUT.gif", cli::File(o.gif, FileKind::Output),
       "an animated GIF of the run (default: none): step 0, then a frame\n"
       "every K steps up to N, looping; - standard output",
       scene},
      {"--trace", "OUT.csv", cli::File(o.trace, FileKind::Output),
       "vertex positions (default: none): rows step,vertex,x,y from step\n"
       "0, every K steps up to N, numbers as in the scene file;\n"
       "- standard output",
       scene},
      {"--every", "K", cli::Whole(o.every, 1, kMaxSimSteps),
       "steps between GIF frames and trace rows, {range} (default: 2 for\n"
       "the GIF, 1 for the trace)",
       scene},
      {"--fps", "F", cli::Whole(o.fps, 1, 50),
       "frames per second of the GIF, {range} (default {default}: with K = 2 it\n"
       "plays in real time, as the window runs 40 steps a second)",
       scene},
      {"--handles", "", cli::Flag(o.handles),
       "pictures show the link handles (default: off, as in the window)", view},
      {"--no-vertices", "", cli::Flag(o.vertices, false),
       "pictures leave out vertices and wheels (default: shown)", view},
      {"--no-links", "", cli::Flag(o.links, false),
       "pictures leave out the link lines (default: shown)", view},
      {"--follow", "", cli::Flag(o.follow),
       "the pictures' view follows the bot (default: off, the view stays):\n"
       "sideways, once a step from step 0, keeping the mean X of its\n"
       "vertices at the centre, within the walls' span while they stand",
       view},
      {"--zoom", "Z", cli::Real(o.zoom, kMinZoom, kMaxZoom),
       "the pictures' zoom, {range} (default {default}), screen pixels per\n"
       "world pixel: positions scale, lines, dots and markers keep their\n"
       "size, wheels grow; the floor stays on its row",
       view},
  };
}

// These rows carry no group, so CheckReport's test for scene options lets them through. Without
// --report, CheckSceneRun refuses --goal and --keep-height by name. Both of them write into
// o.trial, which the trial run copies, and not into the fields of a scene run.
std::vector<cli::Option> ReportRows(SimOptions& o) {
  return {
      {"--report", "", cli::Flag(o.report),
       "run the optimiser's trial and print its report (default: off);\n"
       "only --goal, --keep-height and --steps go with it; with the\n"
       "behaviour descriptors mean_height (-100..200 px), duty_factor\n"
       "(0..1), mean_speed (-3..3 px a step), direction_changes (0..40)"},
      {"--goal", "G",
       cli::Parsed(
           std::string(kGoalChoices), "walk|walk-left|jump|climb|cross|reach:X",
           [&trial = o.trial](std::string_view v) { return StoreGoal(v, trial); },
           [&trial = o.trial] { return GoalText(trial); }),
       "with --report, no default: walk (mean X moved right),\n"
       "walk-left, jump (highest height of the lowest vertex from its first\n"
       "touch of the ground on), climb (highest rise of the mean height),\n"
       "cross (farthest mean X reached), or reach:X (steps left when the mean\n"
       "X first lay X pixels right of its start, plus one; 0 if never)"},
      {"--keep-height", "F", cli::Real(o.trial.keepHeight, 0, 1, ParseKeepHeight),
       "with --report, default {default} (never): score 0 when the mean vertex\n"
       "height ever falls below F times its start, F from 0 to 1"},
  };
}

// The table of velk-sim's options.
cli::Program SimCommandLine(SimOptions& o) {
  std::vector<cli::Option> options = RunRows(o);
  // The parts are joined in the order in which the help shows them. Elements of an initializer
  // list are const, so the rows are copied here, not moved.
  for (auto rows : {PictureRows(o), ReportRows(o)})
    options.insert(options.end(), rows.begin(), rows.end());
  // The result points at o.in, and its rows refer to other fields of o, so o must stay alive and
  // in its place for as long as the Program is used.
  return {.name = "velk-sim",
          .usage = {kSceneRunForm, kReportForm},
          .about = kAbout,
          .closing = LoadBoundsHelp() +
                     "Exit status: 0 done, 1 the result could not be written, 2 bad use (nothing "
                     "written).",
          .input = &o.in,
          .options = std::move(options)};
}

// With --report: the trial fixes its own set-up and prints a report, not a scene.
std::optional<std::string> CheckReport(SimOptions& o, const cli::Given& given) {
  // An empty name means that no option of the group was given. The picture options are in it as
  // well: --report with --handles ends here with "--handles does not go with --report".
  if (const std::string_view scene = given.first(kSceneRun); !scene.empty())
    return std::string(scene) + " does not go with --report";
  if (!given.has("--goal")) return "--report needs --goal walk, walk-left or jump";
  // --steps has one row for both forms and sets o.steps, while the trial reads its own field.
  // Copying o.steps without asking stepsGiven would give the trial the default of a scene run.
  o.trial.steps = o.stepsGiven ? o.steps : kDefaultTrialSteps;
  return std::nullopt;
}

// Without --report: the options of the trial, the pictures and the trace, each output its
// own file and at most one of them standard output.
std::optional<std::string> CheckSceneRun(SimOptions& o, const cli::Given& given) {
  if (given.has("--goal")) return "--goal goes only with --report";
  // The run works out its walls as forceWalls or (not noWalls and the scene's own walls), so with
  // both flags set --walls would silently win.
  if (o.forceWalls && o.noWalls) return "--walls does not go with --no-walls";
  if (given.has("--lanes") && !o.bench) return "--lanes goes only with --bench";
  if (given.has("--keep-height")) return "--keep-height goes only with --report";
  // A trace alone draws nothing, so the size limit and the view options below ask for pictures,
  // not exports. For example --size 20000x100 is within the 32767 of the view and passes with
  // --trace, but is refused with --png because 20000 is over 16384.
  const bool pictures = !o.png.empty() || !o.gif.empty();
  const bool exports = pictures || !o.trace.empty();
#if !defined(VELK_SIM_EXPORTS) && !defined(VELK_SIM_HELPER)
  // With neither macro defined, the program can neither draw the pictures itself nor start a
  // helper that does. Refusing here gives exit status 2 before a scene is loaded; otherwise main
  // would run the steps and ignore the outputs asked for.
  if (exports) return "this velk-sim was built without the renderer: no --png, --gif or --trace";
#endif
  // A run with exports leaves before the timed part of main, so no speed would be printed. The
  // message names just one option, the first given of --png, --gif and --trace in that order.
  if (o.bench && exports)
    return (!o.png.empty()   ? "--png"
            : !o.gif.empty() ? "--gif"
                             : "--trace") +
           std::string(" does not go with --bench");
  // A picture is held whole while it is drawn and encoded, some 8 bytes a pixel for a GIF.
  if (pictures && (o.width > kMaxPictureSide || o.height > kMaxPictureSide))
    return "--size " + std::to_string(o.width) + "x" + std::to_string(o.height) +
           " is too large for " + (o.png.empty() ? "--gif" : "--png") + ": at most " +
           std::to_string(kMaxPictureSide) + " pixels a side";
  // These options change only what is drawn, so --trace does not justify them: --trace t.csv
  // --follow is refused.
  if (const std::string_view view = given.last(kPictureView); !view.empty() && !pictures)
    return std::string(view) + " goes only with --png or --gif";
  // Zero stands for "not given", as the row accepts 1 and up. It is left at zero here because the
  // GIF and the trace then each take a default of their own.
  if (o.every != 0 && o.gif.empty() && o.trace.empty())
    return "--every goes only with --gif or --trace";
  // o.fps holds a default even when the option is absent, so its value cannot tell and given is
  // asked.
  if (given.has("--fps") && o.gif.empty()) return "--fps goes only with --gif";
  // Pointers to the paths avoid copying them; the option names serve the messages.
  const std::pair<const char*, const std::string*> outputs[] = {
      {"--out", &o.out}, {"--png", &o.png}, {"--gif", &o.gif}, {"--trace", &o.trace}};
  // Starting j after i compares each pair once, six pairs for the four outputs, and never an
  // output with itself.
  for (std::size_t i = 0; i < std::size(outputs); ++i)
    for (std::size_t j = i + 1; j < std::size(outputs); ++j) {
      const std::string &a = *outputs[i].second, &b = *outputs[j].second;
      // An empty path is an output not asked for, so two of them are no clash. Paths are compared
      // as typed.
      if (a.empty() || a != b) continue;
      // "-" names no file, so it gets its own message: --png - --gif - gives "--png and --gif
      // cannot both write standard output".
      if (a == "-")
        return std::string(outputs[i].first) + " and " + outputs[j].first +
               " cannot both write standard output";
      return std::string(outputs[i].first) + " and " + outputs[j].first + " name the same file '" +
             a + "'";
    }
  // Asking stepsGiven instead of looking at the value keeps an explicit count, even --steps 0 or
  // one equal to the default.
  if (o.bench && !o.stepsGiven) o.steps = kDefaultBenchSteps;
  return std::nullopt;
}

}  // namespace

std::variant<SimOptions, cli::UsageError, cli::Help> ParseSimOptions(
    const std::vector<std::string>& args) {
  SimOptions o;
  // Built on the local o, so that parsing fills the very object returned below.
  const cli::Program program = SimCommandLine(o);
  const auto parsed = cli::Parse(program, args);
  if (const auto* e = std::get_if<cli::UsageError>(&parsed)) return *e;
  if (std::holds_alternative<cli::Help>(parsed)) return cli::Help{};
  const cli::Given& given = std::get<cli::Given>(parsed);
  // Must be set before the checks, which both read it to choose between the given count and a
  // default.
  o.stepsGiven = given.has("--steps");
  // The checks take o by reference and may still set its step counts, so o is complete only once
  // they have passed.
  if (const auto error = o.report ? CheckReport(o, given) : CheckSceneRun(o, given))
    return cli::UsageError{*error};
  return o;
}

std::string SimUsage() {
  // The table needs an object to refer to; a fresh one, untouched by any argument, makes the
  // defaults in the help those of the fields themselves.
  SimOptions defaults;
  return cli::HelpText(SimCommandLine(defaults));
}

}  // namespace velk
