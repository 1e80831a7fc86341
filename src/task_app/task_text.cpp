#include "task_text.h"

namespace velk {

std::string TaskListLine(const Task& task) {
  return task.name + "\t" + HashText(task.hash) + "\t" + task.spec.body + "\t" +
         CourseText(task.spec.course) + "\t" + GoalText(task.spec.trial) + "\n";
}

std::string TaskShowText(const Task& task) {
  const TrialSetup& trial = task.spec.trial;
  return "task " + task.name + "\nfile " + task.path + "\nhash " + HashText(task.hash) + "\nbody " +
         task.spec.body + "\nbody-file " + task.bodyPath + "\nmuscles " +
         MusclesName(task.spec.muscles) + "\ncourse " + CourseText(task.spec.course) + "\ngoal " +
         GoalText(trial) + "\nsteps " + std::to_string(trial.steps) + "\nkeep-height " +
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
