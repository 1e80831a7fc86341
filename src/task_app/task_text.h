// What velk-task prints: a task's line in a list, its resolved settings, and the help.
#pragma once

#include <string>

#include "task/task.h"

namespace velk {

// name, hash, body, course, goal, parted by tabs, with a newline.
std::string TaskListLine(const Task& task);
// "key value" lines: task, file, hash, body, muscles, course, goal, steps, keep-height.
std::string TaskShowText(const Task& task);
// The --help text.
std::string TaskUsage();

}  // namespace velk
