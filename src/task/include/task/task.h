// A task: one small text file that names a body scene, what becomes of its muscles, an
// obstacle course, a goal and a trial, so that a search and its baseline can be run again
// from the same bytes. Reading a task (strict: one clear line for any fault), building its
// scene and trial setup, and its content hash. No Qt.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/model.h"
#include "course/course.h"
#include "evolve/trial.h"

namespace velk {

// The first line of every task file.
inline constexpr std::string_view kTaskHeader = "velk-task 1";
// The file name ending of a task.
inline constexpr std::string_view kTaskExtension = ".task";

// What becomes of the body's muscles before the trial.
enum class Muscles : std::uint8_t {
  Drawn,  // as the body file has them
  Inert,  // every muscle's timing and pulse half-width 0, its strength kept
};
const char* MusclesName(Muscles muscles);

// What a task file says, as read from its text.
struct TaskSettings {
  std::string body;  // the body file, relative to the data folder (ResolveBody)
  Muscles muscles = Muscles::Drawn;
  std::optional<CourseOptions> course;  // none: the body on the bare floor
  TrialSetup trial;                     // goal, steps, keep height
};

// Reads a task file's text. The error is one line: "line N: what is wrong".
std::variant<TaskSettings, std::string> ParseTask(std::string_view text);

// The course as a task file writes it: "stairs-up seed 1 length 2000 difficulty 5", or
// "none".
std::string CourseText(const std::optional<CourseOptions>& course);

// A task read from its file, its body found and hashed.
struct Task {
  std::string name;      // the file name without ".task"
  std::string path;      // the task file as named
  std::string bodyPath;  // the body file as found
  TaskSettings settings;
  std::uint64_t hash = 0;  // TaskHash of the task file and its body file
};

// The data folder a task's body is named from: the folder that holds the task's folder
// (the repository, bin/ of a build, share/velk when installed), so that "presets/X.velk"
// and "tasks/X.velk" name the files beside the tasks folder.
std::string TaskDataFolder(const std::string& taskPath);

// Reads, parses and hashes a task file and its body. The error is one line that names the
// file: "PATH: line N: ..." or "PATH: cannot read ...".
std::variant<Task, std::string> LoadTask(const std::string& path);

// The task's scene: its body loaded as a headless program loads its input (what the load
// left out told on standard error for `program`), its muscles made inert when the task
// says so, and its course added. The error is one line.
std::optional<std::string> BuildTaskScene(const char* program, const Task& task, Document& doc);

// FNV-1a 64: offset basis 0xCBF29CE484222325, for each byte: xor it in, multiply by
// 0x100000001B3 (modulo 2^64). Chained: pass the previous value as basis.
std::uint64_t Fnv1a64(std::string_view bytes, std::uint64_t basis = 0xCBF29CE484222325ULL);
// The task's content hash: FNV-1a 64 over the task file's bytes, then on over the body
// file's bytes (one chain, in that order).
std::uint64_t TaskHash(std::string_view taskBytes, std::string_view bodyBytes);
// 16 lower-case hex digits.
std::string HashText(std::uint64_t hash);

// The tasks folder of a program: "tasks" beside it, or share/velk/tasks beside its bin
// folder for an installed copy without one.
std::string TasksFolder(const std::string& programFolder);
// The task files of a folder (names ending in ".task"), sorted by name.
std::vector<std::string> TaskFiles(const std::string& folder);

}  // namespace velk
