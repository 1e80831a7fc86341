/*
 * Describes the command line of velk-course as one declarative table and uses it both for reading
 * arguments and for printing help. The table is built around a CourseAppOptions object and points
 * into it, so parsing fills that object in place, with no copying step afterwards. Because both
 * entry points build the same table, the flags in the help text are the flags the parser is given.
 */
#include "course_options.h"

#include <utility>

#include "files/scene_reader.h"

namespace velk {
namespace {

// The 40 is kCourseGap written out by hand, so a change to that constant must be repeated in this
// text.
constexpr const char* kAbout =
    "Loads IN as the window's loader does, takes the side walls down and adds an obstacle\n"
    "course of blocks in front of the body, its first block 40 pixels right of the body's\n"
    "right edge, and writes the scene. Kinds whose ground is raised at the start (flat,\n"
    "stairs-down, gaps, steps-random) put a platform under the body and lift the body onto\n"
    "it. The same IN and options give the same bytes on every machine.";

// The table of velk-course's command line, setting the fields of o.
cli::Program CourseCommandLine(CourseAppOptions& o) {
  // A reference, not a copy: the entries below must reach the caller's own fields. The returned
  // table also keeps &o.in, so o has to outlive it.
  CourseOptions& c = o.course;
  return {
      .name = "velk-course",
      .usage = {"KIND [--seed S] [--length PX] [--difficulty D] IN.velk\n"
                "[--out OUT.velk]"},
      .about = kAbout,
      .closing = LoadBoundsHelp() +
                 "A course that would not fit (more than 1000 blocks with the scene's own) is "
                 "refused.\n"
                 "Exit status: 0 done, 1 the result could not be written, 2 bad use (nothing "
                 "written).",
      .input = &o.in,
      .options =
          {
              // flag, its value, what follows it and the field it sets, help
              {"--seed", "S", cli::Whole(c.seed, 0, kMaxCourseSeed),
               "seed of rough and steps-random, {range} (default {default});\n"
               "the other kinds do not use it"},
              {"--length", "PX", cli::Whole(c.length, kMinCourseLength, kMaxCourseLength),
               "the course's length in pixels, {range} (default {default})"},
              {"--difficulty", "D", cli::Whole(c.difficulty, kMinDifficulty, kMaxDifficulty),
               "{range} (default {default}): step heights, hurdle and bump\n"
               "heights and gap widths grow with D, the tunnel's clearance\n"
               "shrinks"},
              {"--out", "OUT.velk", cli::File(o.out, cli::FileKind::Output),
               "write the scene to OUT (default {default}: standard output)"},
          },
      .operands = {{"KIND",
                    cli::Choice(c.kind,
                                {CourseKind::Flat, CourseKind::StairsUp, CourseKind::StairsDown,
                                 CourseKind::Hurdles, CourseKind::Gaps, CourseKind::Rough,
                                 CourseKind::StepsRandom, CourseKind::Tunnel},
                                CourseKindName, ParseCourseKind),
                    "the course: flat, stairs-up, stairs-down, hurdles, gaps,\n"
                    "rough, steps-random or tunnel"}},
  };
}

}  // namespace

// On a usage error or a help request the partly filled options are dropped, so a caller gets
// options only from a parse that ended in neither.
std::variant<CourseAppOptions, cli::UsageError, cli::Help> ParseCourseOptions(
    const std::vector<std::string>& args) {
  // Declared before the table that points into it, and returned only once parsing is over.
  CourseAppOptions o;
  const cli::Program program = CourseCommandLine(o);
  const auto parsed = cli::Parse(program, args);
  if (const auto* e = std::get_if<cli::UsageError>(&parsed)) return *e;
  if (std::holds_alternative<cli::Help>(parsed)) return cli::Help{};
  return o;
}

// Nothing is parsed here; the fresh object gives the table fields to point at, still holding their
// initial values, such as length 2000 and difficulty 5.
std::string CourseUsage() {
  CourseAppOptions defaults;
  return cli::HelpText(CourseCommandLine(defaults));
}

}  // namespace velk
