// velk-task: lists the tasks of a folder and shows what one task sets. Exit status: 0
// done, 1 a task could not be read or is bad, 2 bad use.
#include <cstdio>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "task/task.h"
#include "task_text.h"

namespace {

namespace fs = std::filesystem;
const char* const kProgram = "velk-task";

int BadUse(const std::string& message) {
  std::fprintf(stderr, "%s: %s (try --help)\n", kProgram, message.c_str());
  return 2;
}

// The tasks folder of this program, beside it or installed.
std::string DefaultFolder() {
  std::error_code ec;
  // The link leads to the running program's own place, so the tasks are found whatever the working
  // directory is. Where it cannot be read, the search starts from the current folder.
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return velk::TasksFolder(ec ? std::string(".") : self.parent_path().string());
}

int List(const std::string& folder) {
  std::error_code ec;
  // TaskFiles gives an empty list for a folder it cannot open, so without this test a mistyped
  // name would look like a folder without tasks.
  if (!fs::is_directory(folder, ec)) return BadUse("no folder " + folder);
  int status = 0;
  for (const std::string& path : velk::TaskFiles(folder)) {
    const auto read = velk::LoadTask(path);
    if (const auto* bad = std::get_if<std::string>(&read)) {
      std::fprintf(stderr, "%s: %s\n", kProgram, bad->c_str());
      // One bad task does not hide the rest: the loop goes on and the exit status remembers the
      // failure.
      status = 1;
      continue;
    }
    std::fputs(velk::TaskListLine(std::get<velk::Task>(read)).c_str(), stdout);
  }
  return status;
}

int Show(std::string path) {
  std::error_code ec;
  // A file in the current folder wins; a bare name that is not found there is looked up in the
  // default folder. A name with a folder is taken as given.
  if (fs::path(path).parent_path().empty() && !fs::exists(path, ec))
    path = (fs::path(DefaultFolder()) / path).string();
  const auto read = velk::LoadTask(path);
  if (const auto* bad = std::get_if<std::string>(&read)) {
    std::fprintf(stderr, "%s: %s\n", kProgram, bad->c_str());
    return 1;
  }
  std::fputs(velk::TaskShowText(std::get<velk::Task>(read)).c_str(), stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // Goes first, so --help works anywhere in the line, even beside a wrong command or option.
  for (const std::string& arg : args)
    if (arg == "--help" || arg == "-h") {
      std::fputs(velk::TaskUsage().c_str(), stdout);
      return 0;
    }
  // A lone "-" does not count as an option and passes on as an ordinary word.
  for (const std::string& arg : args)
    if (arg.size() > 1 && arg[0] == '-') return BadUse("unknown option '" + arg + "'");
  if (args.empty()) return BadUse("no command: list or show");
  if (args[0] == "list") {
    if (args.size() > 2) return BadUse("list takes one folder at most");
    return List(args.size() == 2 ? args[1] : DefaultFolder());
  }
  if (args[0] == "show") {
    if (args.size() != 2) return BadUse("show takes one task file");
    return Show(args[1]);
  }
  return BadUse("unknown command '" + args[0] + "': list or show");
}
