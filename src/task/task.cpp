/*
 * Turns the text of a task file into a checked Task and then into a scene to simulate. LoadTask
 * reads the bytes and hands them to ParseTask, which passes each setting line to ReadLine; then it
 * finds and reads the body and hashes both files. BuildTaskScene takes that Task and fills a
 * Document in a fixed order: body, muscles, course. A fault in a setting travels up as one string:
 * ReadLine words it, ParseTask puts the line number in front, LoadTask the path. The first fault
 * ends the reading.
 */
#include "task/task.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>

#include "evolve/text_file.h"
#include "files/scene_reader.h"

namespace velk {
namespace {

namespace fs = std::filesystem;

// The steps of a trial, as velk-evolve's --steps takes them.
constexpr unsigned long long kMaxTaskSteps = 1'000'000'000ULL;

// The words of a line, parted by spaces and tabs.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < line.size()) {
    const std::size_t begin = line.find_first_not_of(" \t", at);
    if (begin == std::string_view::npos) break;
    std::size_t end = line.find_first_of(" \t", begin);
    if (end == std::string_view::npos) end = line.size();
    words.push_back(line.substr(begin, end - begin));
    at = end;
  }
  return words;
}

// A whole number in plain decimal digits, lo..hi.
std::optional<unsigned long long> WholeIn(std::string_view text, unsigned long long lo,
                                          unsigned long long hi) {
  // At most 19 digits, so that the largest text let through, 9999999999999999999, still fits 64
  // bits (the limit is 18446744073709551615) and from_chars cannot overflow; its result needs no
  // look. Signs and blanks fail here too, while leading zeros pass: "007" is 7.
  if (text.empty() || text.size() > 19 || text.find_first_not_of("0123456789") != text.npos)
    return std::nullopt;
  unsigned long long n = 0;
  std::from_chars(text.data(), text.data() + text.size(), n);
  if (n < lo || n > hi) return std::nullopt;
  return n;
}

std::string Range(unsigned long long lo, unsigned long long hi) {
  return "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
}

// A body path: relative, within the data folder (no "..", no empty part).
bool PlainRelativePath(std::string_view text) {
  // The closing slash has to be refused here: the loop below ends as soon as nothing is left after
  // a slash, so "presets/" would pass it.
  if (text.empty() || text.front() == '/' || text.back() == '/') return false;
  for (std::string_view rest = text; !rest.empty();) {
    const std::size_t slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    if (part.empty() || part == "." || part == "..") return false;
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
  }
  return true;
}

// "course KIND [seed S] [length L] [difficulty D]": the words after the key.
std::variant<CourseOptions, std::string> ReadCourse(const std::vector<std::string_view>& words) {
  CourseOptions course;
  if (words.size() < 2) return std::string("course needs a kind");
  const auto kind = ParseCourseKind(words[1]);
  if (!kind)
    return "course kind '" + std::string(words[1]) +
           "' is not known: flat, stairs-up, stairs-down, hurdles, gaps, rough, steps-random "
           "or tunnel";
  course.kind = *kind;
  struct Field {
    std::string_view name;
    unsigned long long lo, hi;
    bool seen;
  };
  // The order is tied to the tests on fields[0], [1] and [2] below, which choose the member to
  // fill. A setting that is not given keeps the default of CourseOptions.
  Field fields[] = {{"seed", 0, 4294967295ULL, false},
                    {"length", kMinCourseLength, kMaxCourseLength, false},
                    {"difficulty", kMinDifficulty, kMaxDifficulty, false}};
  for (std::size_t k = 2; k < words.size(); k += 2) {
    Field* field = nullptr;
    for (Field& f : fields)
      if (f.name == words[k]) field = &f;
    if (!field)
      return "course has no setting '" + std::string(words[k]) + "': seed, length or difficulty";
    if (field->seen) return "course gives " + std::string(field->name) + " twice";
    field->seen = true;
    if (k + 1 >= words.size())
      return "course " + std::string(field->name) + " needs " + Range(field->lo, field->hi);
    const auto n = WholeIn(words[k + 1], field->lo, field->hi);
    if (!n)
      return "course " + std::string(field->name) + " needs " + Range(field->lo, field->hi) +
             ", not '" + std::string(words[k + 1]) + "'";
    if (field == &fields[0]) course.seed = *n;
    if (field == &fields[1]) course.length = static_cast<int>(*n);
    if (field == &fields[2]) course.difficulty = static_cast<int>(*n);
  }
  return course;
}

// One "KEY VALUE" line into the settings; the error without its line number.
std::optional<std::string> ReadLine(const std::vector<std::string_view>& words,
                                    TaskSettings& settings) {
  const std::string_view key = words[0];
  if (key == "course") {
    auto course = ReadCourse(words);
    if (const auto* e = std::get_if<std::string>(&course)) return *e;
    settings.course = std::get<CourseOptions>(course);
    return std::nullopt;
  }
  // Every key but course takes exactly one word, so a value cannot hold a blank and a remark
  // cannot follow it: "steps 5 # short" fails with "steps needs one value, not 3".
  if (words.size() != 2)
    return std::string(key) + " needs one value, not " + std::to_string(words.size() - 1);
  const std::string value(words[1]);
  if (key == "body") {
    if (!PlainRelativePath(value))
      return "body needs a path relative to the data folder (no '..'), not '" + value + "'";
    settings.body = value;
  } else if (key == "muscles") {
    if (value != "inert" && value != "drawn")
      return "muscles needs inert or drawn, not '" + value + "'";
    settings.muscles = value == "inert" ? Muscles::Inert : Muscles::Drawn;
  } else if (key == "goal") {
    if (!StoreGoal(value, settings.trial))
      return "goal needs " + std::string(kGoalChoices) + ", not '" + value + "'";
  } else if (key == "steps") {
    const auto n = WholeIn(value, 1, kMaxTaskSteps);
    if (!n) return "steps needs " + Range(1, kMaxTaskSteps) + ", not '" + value + "'";
    settings.trial.steps = *n;
  } else if (key == "keep-height") {
    const auto f = ParseKeepHeight(value);
    if (!f) return "keep-height needs a decimal number from 0 to 1, not '" + value + "'";
    settings.trial.keepHeight = *f;
  }
  // An unknown key would end here without an error. ParseTask checks the key against kKeys before
  // the call, so a new key must be added in both places.
  return std::nullopt;
}

}  // namespace

const char* MusclesName(Muscles muscles) { return muscles == Muscles::Inert ? "inert" : "drawn"; }

std::variant<TaskSettings, std::string> ParseTask(std::string_view text) {
  static constexpr std::string_view kKeys[] = {"body", "muscles", "course",
                                               "goal", "steps",   "keep-height"};
  static constexpr std::string_view kRequired[] = {"body", "muscles", "goal", "steps"};
  TaskSettings settings;
  std::vector<std::string_view> seen;
  std::size_t number = 0;
  for (std::size_t at = 0; at < text.size() || number == 0;) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(at, end - at);
    at = end + 1;
    const std::string where = "line " + std::to_string(++number) + ": ";
    if (line.find('\r') != std::string_view::npos) return where + "a carriage return";
    const std::vector<std::string_view> words = Words(line);
    if (number == 1) {
      // "velk-task 2" gets a message about its format. The test after this one compares the whole
      // line, so even a second space between the two words fails.
      if (words.size() == 2 && words[0] == "velk-task" && words[1] != "1")
        return where + "task format " + std::string(words[1]) + " is not known (only 1 is)";
      if (line != kTaskHeader)
        return where + "a task file begins with '" + std::string(kTaskHeader) + "'";
      continue;
    }
    if (words.empty() || words[0].front() == '#') continue;
    bool known = false;
    for (std::string_view key : kKeys) known = known || key == words[0];
    if (!known) return where + "unknown key '" + std::string(words[0]) + "'";
    for (std::string_view before : seen)
      if (before == words[0]) return where + std::string(words[0]) + " is given twice";
    seen.push_back(words[0]);
    if (const auto bad = ReadLine(words, settings)) return where + *bad;
  }
  // course and keep-height may be left out and then keep the defaults of TaskSettings. The message
  // has no line number, since the fault is an absence.
  for (std::string_view key : kRequired) {
    bool given = false;
    for (std::string_view s : seen) given = given || s == key;
    if (!given) return "no " + std::string(key) + " line";
  }
  return settings;
}

std::string CourseText(const std::optional<CourseOptions>& course) {
  if (!course) return "none";
  return std::string(CourseKindName(course->kind)) + " seed " + std::to_string(course->seed) +
         " length " + std::to_string(course->length) + " difficulty " +
         std::to_string(course->difficulty);
}

std::string TaskDataFolder(const std::string& taskPath) {
  const fs::path folder = fs::path(taskPath).parent_path();
  // Worked out from the text alone, without a look at the disk: "/data/tasks/a.task" gives
  // "/data/", "tasks/a.task" gives "." and a bare "a.task" gives "..".
  return (folder.empty() ? fs::path("..") : folder / "..").lexically_normal().string();
}

std::variant<Task, std::string> LoadTask(const std::string& path) {
  Task task;
  task.path = path;
  task.name = fs::path(path).filename().string();
  if (task.name.size() > kTaskExtension.size() && task.name.ends_with(kTaskExtension))
    task.name.resize(task.name.size() - kTaskExtension.size());
  else
    return path + ": a task file's name ends in " + std::string(kTaskExtension);
  std::string bytes, error;
  const ReadResult read = ReadFileBytes(path, &bytes, &error);
  if (read == ReadResult::Missing) return path + ": no such file";
  if (read == ReadResult::Unreadable) return error;
  auto settings = ParseTask(bytes);
  if (const auto* e = std::get_if<std::string>(&settings)) return path + ": " + *e;
  task.settings = std::get<TaskSettings>(settings);
  task.bodyPath = (fs::path(TaskDataFolder(path)) / task.settings.body).lexically_normal().string();
  std::string body;
  const ReadResult bodyRead = ReadFileBytes(task.bodyPath, &body, &error);
  if (bodyRead == ReadResult::Missing) return path + ": no body file " + task.bodyPath;
  if (bodyRead == ReadResult::Unreadable) return path + ": " + error;
  // Over the bytes as read, not the parsed settings: a changed remark in the task file changes the
  // hash, while renaming the file does not.
  task.hash = TaskHash(bytes, body);
  return task;
}

std::optional<std::string> BuildTaskScene(const char* program, const Task& task, Document& doc) {
  if (const auto bad = ReadProgramInput(program, task.bodyPath, doc)) return bad;
  // Done before the course goes in, so the loop meets just the links the load has left in doc. A
  // link of strength 0 does not count as a muscle and keeps its values.
  if (task.settings.muscles == Muscles::Inert)
    for (Link& link : doc.Links)
      if (link.InUse && link.stren != 0) link.timing = link.pspan = 0;
  if (task.settings.course)
    if (const auto bad = AddCourse(doc, *task.settings.course)) return task.path + ": " + *bad;
  return std::nullopt;
}

std::string TasksFolder(const std::string& programFolder) {
  const fs::path beside = fs::path(programFolder) / "tasks";
  std::error_code ec;
  if (fs::is_directory(beside, ec)) return beside.string();
  const fs::path shared = fs::path(programFolder).parent_path() / "share" / "velk" / "tasks";
  if (fs::is_directory(shared, ec)) return shared.string();
  // With neither folder there, the first choice is named all the same, so that velk-task list can
  // say which folder it missed.
  return beside.string();
}

std::vector<std::string> TaskFiles(const std::string& folder) {
  std::vector<std::string> files;
  std::error_code ec;
  // A folder that cannot be opened gives an empty list, and a failure part way ends the loop with
  // the names found so far; the caller is not told of either.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() > kTaskExtension.size() && name.ends_with(kTaskExtension))
      files.push_back((fs::path(folder) / name).string());
  }
  // The iterator promises no order. All paths begin with the same folder, so sorting them whole
  // sorts by name.
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace velk
