/*
 * Adds a menu entry that asks for course options and puts the course into the document. Accepted
 * options are stored before the course is added, so the dialog offers them again even after a
 * refusal.
 */
#include "ui/course_menu.h"

#include <QAction>
#include <QMenu>
#include <optional>
#include <string>

#include "ui/course_dialog.h"

namespace velk {

CourseMenu::CourseMenu(QMenu* menu, Context context) : c_(std::move(context)) {
  QAction* entry = menu->addAction("Add &Course...");
  entry->setObjectName("mnuAddCourse");
  // The connection ends with the menu, not with this object, so the CourseMenu has to live as long
  // as the menu.
  QObject::connect(entry, &QAction::triggered, menu, [this] { chooseCourse(); });
}

void CourseMenu::chooseCourse() {
  CourseDialog dialog(c_.window, StoredCourseOptions());
  if (dialog.exec() != QDialog::Accepted) return;
  const CourseOptions options = dialog.options();
  StoreCourseOptions(options);
  addCourse(options);
}

bool CourseMenu::addCourse(const CourseOptions& options) {
  std::optional<std::string> refused;
  // A refused course leaves the document as it was: no step, and a run goes on.
  c_.gestures.run(kAddCourseStep, [&] { refused = AddCourse(c_.doc, options); },
                  {.ownStep = true, .runGoesOn = true});
  if (refused) {
    c_.dialogs().reportError(kAddCourseStep, *refused);
    return false;
  }
  c_.replaced();
  return true;
}

}  // namespace velk
