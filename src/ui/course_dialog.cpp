/*
 * Lets the user choose the options of a course and keeps them in the user's settings between runs.
 * Values read back are checked one by one, so a missing or bad entry leaves that option at its
 * default while the others still load. The dialog starts from the options passed to it and hands
 * back what its fields hold; storing them is left to the caller.
 */
#include "ui/course_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QSettings>
#include <QSpinBox>
#include <cmath>
#include <optional>

namespace velk {
namespace {

// The entry is parsed as text and must be a number as a whole: "12x" and a missing key both give
// nullopt. The limits low and high are themselves accepted.
std::optional<long long> WholeIn(const QSettings& settings, const char* key, long long low,
                                 long long high) {
  bool ok = false;
  const long long value = settings.value(key).toString().toLongLong(&ok);
  if (!ok || value < low || value > high) return std::nullopt;
  return value;
}

QSpinBox* WholeField(QWidget* parent, const char* name, int low, int high, int value) {
  auto* field = new QSpinBox(parent);
  field->setObjectName(name);
  // The range comes first: a new spin box spans 0 to 99, so a value of 500 set before it would be
  // cut to 99.
  field->setRange(low, high);
  field->setValue(value);
  return field;
}

}  // namespace

CourseOptions ReadCourseOptions(const QSettings& settings) {
  CourseOptions o;
  if (auto kind = ParseCourseKind(settings.value("course/kind").toString().toStdString()))
    o.kind = *kind;
  const auto maxSeed = static_cast<long long>(kMaxCourseSeed);
  if (auto seed = WholeIn(settings, "course/seed", 0, maxSeed))
    o.seed = static_cast<std::uint64_t>(*seed);
  if (auto length = WholeIn(settings, "course/length", kMinCourseLength, kMaxCourseLength))
    o.length = static_cast<int>(*length);
  if (auto difficulty = WholeIn(settings, "course/difficulty", kMinDifficulty, kMaxDifficulty))
    o.difficulty = static_cast<int>(*difficulty);
  return o;
}

void WriteCourseOptions(QSettings& settings, const CourseOptions& o) {
  settings.setValue("course/kind", CourseKindName(o.kind));
  settings.setValue("course/seed", QString::number(o.seed));
  settings.setValue("course/length", QString::number(o.length));
  settings.setValue("course/difficulty", QString::number(o.difficulty));
}

CourseOptions StoredCourseOptions() {
  // StoreCourseOptions has to open the store with these same arguments, or what it writes would
  // not be found here.
  const QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "velk", "velk");
  return ReadCourseOptions(settings);
}

void StoreCourseOptions(const CourseOptions& options) {
  QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "velk", "velk");
  WriteCourseOptions(settings, options);
}

// A dialog of fixed size: a title and a close button, nothing to minimise or maximise.
CourseDialog::CourseDialog(QWidget* parent, const CourseOptions& options)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
  setObjectName("CourseDialog");
  setWindowTitle("Add Course");
  setModal(true);

  kind_ = new QComboBox(this);
  kind_->setObjectName("courseKind");
  for (const CourseKind kind : kCourseKinds) {
    kind_->addItem(CourseKindName(kind), static_cast<int>(kind));
    // The item just added is the last one, at count() - 1. Without a match the first item stays
    // selected.
    if (kind == options.kind) kind_->setCurrentIndex(kind_->count() - 1);
  }
  // Whole numbers to 2^32 - 1, which a double holds exactly.
  seed_ = new QDoubleSpinBox(this);
  seed_->setObjectName("courseSeed");
  seed_->setDecimals(0);
  seed_->setRange(0, static_cast<double>(kMaxCourseSeed));
  seed_->setValue(static_cast<double>(options.seed));
  seed_->setToolTip("Drives the random kinds, rough and steps-random; the others do not use it.");
  length_ = WholeField(this, "courseLength", kMinCourseLength, kMaxCourseLength, options.length);
  length_->setSuffix(" px");
  length_->setSingleStep(100);
  difficulty_ =
      WholeField(this, "courseDifficulty", kMinDifficulty, kMaxDifficulty, options.difficulty);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->setObjectName("courseButtons");
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* form = new QFormLayout(this);
  form->addRow("&Kind:", kind_);
  form->addRow("&Seed:", seed_);
  form->addRow("&Length:", length_);
  form->addRow("&Difficulty:", difficulty_);
  form->addRow(buttons);
  // Taken last, because the size hint depends on the rows the form holds.
  setFixedSize(sizeHint());
}

CourseOptions CourseDialog::options() const {
  CourseOptions o;
  // The item data carries the enum's number, put there when the list was filled, so the caption is
  // not parsed back.
  o.kind = static_cast<CourseKind>(kind_->currentData().toInt());
  o.seed = static_cast<std::uint64_t>(std::nearbyint(seed_->value()));
  o.length = length_->value();
  o.difficulty = difficulty_->value();
  return o;
}

}  // namespace velk
