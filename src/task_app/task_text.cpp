/*
 * Builds what velk-task prints as whole strings, which its main writes to standard output
 * unchanged. The list line and the settings text share HashText, CourseText and GoalText, so a
 * task reads the same in both.
 */
#include "task_text.h"

namespace velk {

std::string TaskListLine(const Task& task) {
  // The course column is not left empty: a task without a course gives "none", so the goal stays
  // in the fifth column.
  return task.name + "\t" + HashText(task.hash) + "\t" + task.settings.body + "\t" +
         CourseText(task.settings.course) + "\t" + GoalText(task.settings.trial) + "\n";
}

std::string TaskShowText(const Task& task) {
  const TrialSetup& trial = task.settings.trial;
  // Shows both the body as the task file writes it and the body-file that this led to, so that a
  // wrong data folder can be seen here.
  return "task " + task.name + "\nfile " + task.path + "\nhash " + HashText(task.hash) + "\nbody " +
         task.settings.body + "\nbody-file " + task.bodyPath + "\nmuscles " +
         MusclesName(task.settings.muscles) + "\ncourse " + CourseText(task.settings.course) +
         "\ngoal " + GoalText(trial) + "\nsteps " + std::to_string(trial.steps) + "\nkeep-height " +
         JsonNumber(trial.keepHeight) + "\n";
}

std::string TaskUsage() {
  return "usage: velk-task list [DIR]\n"
         "       velk-task show NAME.task\n"
         "\n"
         "Lists the tasks of a folder, or shows what one task sets: the body, what becomes of\n"
         "its muscles, the course, the goal, the steps and the keep height, with the task's\n"
         "hash (FNV-1a 64 over the task file's bytes, then its body file's).\n"
         "\n"
         "  list [DIR]         one line per task of DIR (default: the tasks folder beside\n"
         "                     the program, or share/velk/tasks), sorted by name: name,\n"
         "                     hash, body, course and goal, parted by tabs\n"
         "  show NAME.task     the task's settings, one per line; a name without a\n"
         "                     folder that is no file is looked up in the default folder\n"
         "  --help             this text\n"
         "\n"
         "Exit status: 0 done, 1 a task could not be read or is bad, 2 bad use.\n";
}

}  // namespace velk
