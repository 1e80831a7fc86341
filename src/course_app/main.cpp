// velk-course: loads a scene as the window's loader does, adds an obstacle course of
// blocks in front of its body (the side walls down, the body lifted onto a platform where
// the course starts raised) and writes the scene.
// Exit status: 0 done, 1 the result could not be written, 2 bad use (nothing written).
#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "course/course.h"
#include "course_options.h"
#include "files/scene_reader.h"
#include "files/scene_writer.h"

namespace {

int badUse(const std::string& message) {
  std::fprintf(stderr, "velk-course: %s (try --help)\n", message.c_str());
  return 2;
}

int run(const velk::CourseAppOptions& o) {
  using namespace velk;
  Document doc;
  if (const auto bad = ReadProgramInput("velk-course", o.in, doc)) return badUse(*bad);
  std::string error;
  if (const auto refused = AddCourse(doc, o.course)) {
    std::fprintf(stderr, "velk-course: %s\n", refused->c_str());
    return 2;
  }
  const std::string text = SceneText(doc);
  if (o.out != "-") {
    // Written to a temporary beside OUT and renamed over it: never a partial file.
    if (!SaveTextFile(o.out, text, &error)) {
      std::fprintf(stderr, "velk-course: %s\n", error.c_str());
      return 1;
    }
    return 0;
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "velk-course: cannot write to standard output\n");
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const auto parsed = velk::ParseCourseOptions(args);
  if (const auto* e = std::get_if<velk::cli::UsageError>(&parsed)) return badUse(e->message);
  if (std::holds_alternative<velk::cli::Help>(parsed)) {
    std::fputs(velk::CourseUsage().c_str(), stdout);
    return 0;
  }
  return run(std::get<velk::CourseAppOptions>(parsed));
}
