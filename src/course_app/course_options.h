// The command line of velk-course: which course, how long and hard, from which seed, on
// which scene, and where the result goes.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "cli/options.h"
#include "course/course.h"

namespace velk {

struct CourseAppOptions {
  std::string in;         // scene to load
  std::string out = "-";  // --out OUT.velk; "-": standard output
  CourseOptions course;   // KIND, --seed, --length, --difficulty
};

// Reads the arguments after the program name.
std::variant<CourseAppOptions, cli::UsageError, cli::Help> ParseCourseOptions(
    const std::vector<std::string>& args);

// The --help text: the synopsis, the kinds, then every option with its default.
std::string CourseUsage();

}  // namespace velk
