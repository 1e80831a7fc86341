// Options > Add Course...: the Add Course dialog, then velk-course's change of the scene
// (the side walls off, the body lifted onto a platform where the course starts raised, the
// course's blocks after the scene's own) as one step of the history, "Add Course". A
// course that does not fit changes nothing, and a box says why.
#pragma once

#include <QObject>
#include <functional>

#include "core/model.h"
#include "course/course.h"
#include "editor/gestures.h"
#include "files/file_commands.h"

class QMenu;
class QWidget;

namespace velk {

inline constexpr const char* kAddCourseStep = "Add Course";

class CourseMenu {
 public:
  struct Context {
    QWidget* window;  // the dialog's parent
    Document& doc;
    Gestures& gestures;
    std::function<FileDialogs&()> dialogs;  // the box of a course that does not fit
    std::function<void()> replaced;         // after the course changed the scene
  };
  // Adds the entry mnuAddCourse at the end of menu.
  CourseMenu(QMenu* menu, Context context);

  // Asks for the options (the last ones chosen at first) and, on OK, keeps them and adds
  // the course.
  void chooseCourse();
  // The step itself: during a run a step of its own, after which the run goes on, as Side
  // Walls. Returns whether the course was added.
  bool addCourse(const CourseOptions& options);

 private:
  Context c_;
};

}  // namespace velk
