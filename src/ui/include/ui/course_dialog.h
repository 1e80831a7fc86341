// The Add Course dialog: the options of velk-course (the kind, the seed, the length and the
// difficulty) in fields of the same ranges and defaults, and how they are kept between
// sessions (QSettings, under "course/", the kind in velk-course's own name for it).
#pragma once

#include <QDialog>
#include <cstdint>

#include "course/course.h"

class QComboBox;
class QDoubleSpinBox;
class QSettings;
class QSpinBox;

namespace velk {

// The options stored under "course/" in settings; each missing or unreadable one (a kind
// velk-course does not know, a number out of its option's range) is the default.
CourseOptions ReadCourseOptions(const QSettings& settings);
void WriteCourseOptions(QSettings& settings, const CourseOptions& options);

// The same through the user's settings of the program ("velk", "velk").
CourseOptions StoredCourseOptions();
void StoreCourseOptions(const CourseOptions& options);

// A modal dialog (object name "CourseDialog") with the fields courseKind, courseSeed,
// courseLength and courseDifficulty, and OK and Cancel.
class CourseDialog : public QDialog {
  Q_OBJECT
 public:
  CourseDialog(QWidget* parent, const CourseOptions& options);

  // What the fields hold.
  CourseOptions options() const;

 private:
  QComboBox* kind_;
  QDoubleSpinBox* seed_;  // a QSpinBox holds no more than 31 bits
  QSpinBox* length_;
  QSpinBox* difficulty_;
};

}  // namespace velk
