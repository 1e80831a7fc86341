// Options > Add Course...: the dialog with velk-course's options, ranges and defaults, kept
// in the user's settings; the course added as velk-course adds it, byte for byte, in one
// step of the history (during a run too, which goes on after it); a course that does not
// fit changes nothing and is said in a box.
#include "ui/course_menu.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <fstream>
#include <functional>
#include <sstream>

#include "course/course.h"
#include "files/scene_writer.h"
#include "form_fixture.h"
#include "ui/course_dialog.h"

namespace velk::testing {
namespace {

TEST(CourseOptionsKept, InVelkCoursesTextsAndReadBack) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QSettings settings(dir.filePath("velk.conf"), QSettings::IniFormat);
  const CourseOptions defaults;
  const CourseOptions read = ReadCourseOptions(settings);
  EXPECT_EQ(read.kind, defaults.kind);
  EXPECT_EQ(read.seed, defaults.seed);
  EXPECT_EQ(read.length, defaults.length);
  EXPECT_EQ(read.difficulty, defaults.difficulty);

  const CourseOptions chosen{.kind = CourseKind::StepsRandom,
                             .seed = kMaxCourseSeed,
                             .length = kMaxCourseLength,
                             .difficulty = kMinDifficulty};
  WriteCourseOptions(settings, chosen);
  EXPECT_EQ(settings.value("course/kind").toString(), "steps-random");
  EXPECT_EQ(settings.value("course/seed").toString(), "4294967295");
  const CourseOptions back = ReadCourseOptions(settings);
  EXPECT_EQ(back.kind, chosen.kind);
  EXPECT_EQ(back.seed, chosen.seed);
  EXPECT_EQ(back.length, chosen.length);
  EXPECT_EQ(back.difficulty, chosen.difficulty);
}

TEST(CourseOptionsKept, AnUnreadableValueIsItsDefaultAlone) {
  const CourseOptions stored{
      .kind = CourseKind::Tunnel, .seed = 9, .length = 3000, .difficulty = 7};
  const CourseOptions d;
  struct Case {
    const char* key;
    const char* text;
    std::function<void(CourseOptions&)> toDefault;  // of the option that key stores
  };
  const Case cases[] = {
      {"course/kind", "stairs", [&](CourseOptions& o) { o.kind = d.kind; }},
      {"course/kind", "", [&](CourseOptions& o) { o.kind = d.kind; }},
      {"course/seed", "-1", [&](CourseOptions& o) { o.seed = d.seed; }},
      {"course/seed", "4294967296", [&](CourseOptions& o) { o.seed = d.seed; }},
      {"course/seed", "7x", [&](CourseOptions& o) { o.seed = d.seed; }},
      {"course/length", "499", [&](CourseOptions& o) { o.length = d.length; }},
      {"course/length", "100001", [&](CourseOptions& o) { o.length = d.length; }},
      {"course/difficulty", "0", [&](CourseOptions& o) { o.difficulty = d.difficulty; }},
      {"course/difficulty", "11", [&](CourseOptions& o) { o.difficulty = d.difficulty; }},
      {"course/difficulty", "5.5", [&](CourseOptions& o) { o.difficulty = d.difficulty; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.key << "=" << c.text);
    QTemporaryDir dir;
    QSettings settings(dir.filePath("velk.conf"), QSettings::IniFormat);
    WriteCourseOptions(settings, stored);
    settings.setValue(c.key, c.text);
    CourseOptions expected = stored;
    c.toDefault(expected);
    const CourseOptions read = ReadCourseOptions(settings);
    EXPECT_EQ(read.kind, expected.kind);
    EXPECT_EQ(read.seed, expected.seed);
    EXPECT_EQ(read.length, expected.length);
    EXPECT_EQ(read.difficulty, expected.difficulty);
  }
}

// What velk-course writes on standard output for the scene file and options.
std::string VelkCourse(const std::string& in, const CourseOptions& o) {
  QProcess course;
  course.start(QString::fromLatin1(VELK_BIN_DIR "/velk-course"),
               {CourseKindName(o.kind), "--seed", QString::number(o.seed), "--length",
                QString::number(o.length), "--difficulty", QString::number(o.difficulty),
                QString::fromStdString(in)});
  EXPECT_TRUE(course.waitForFinished(60000));
  EXPECT_EQ(course.exitCode(), 0) << course.readAllStandardError().toStdString();
  return course.readAllStandardOutput().toStdString();
}

// The dialog's fields as it showed them.
struct Shown {
  QStringList kinds;
  QString kind;
  double seed = -1, seedLow = -1, seedHigh = -1;
  int length = -1, lengthLow = -1, lengthHigh = -1;
  int difficulty = -1, difficultyLow = -1, difficultyHigh = -1;
  bool modal = false;
};

class CourseMenuTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    start();
    frame();
    choosePreset("Walker.velk");
    if (s().doc.EditMode != ConstructMode) w<QAction>("mnuConstruct")->trigger();
    frame();
  }
  Scene& s() { return form->scene(); }
  int steps() { return form->history().stack().index(); }

  // Chooses Options > Add Course...; once the dialog shows, records its fields, lets fill
  // set them and presses OK (or Cancel). Returns what the dialog showed.
  Shown choose(const std::function<void(QDialog&)>& fill, bool ok = true) {
    Shown shown;
    bool answered = false;
    QTimer::singleShot(0, [&] {
      auto* dialog = form->findChild<QDialog*>("CourseDialog");
      if (!dialog || !dialog->isVisible()) {
        ADD_FAILURE() << "no Add Course dialog showed";
        return;
      }
      answered = true;
      shown.modal = dialog->isModal() && QApplication::activeModalWidget() == dialog;
      auto* kind = dialog->findChild<QComboBox*>("courseKind");
      auto* seed = dialog->findChild<QDoubleSpinBox*>("courseSeed");
      auto* length = dialog->findChild<QSpinBox*>("courseLength");
      auto* difficulty = dialog->findChild<QSpinBox*>("courseDifficulty");
      auto* buttons = dialog->findChild<QDialogButtonBox*>();
      if (kind && seed && length && difficulty && buttons) {
        for (int i = 0; i < kind->count(); ++i) shown.kinds << kind->itemText(i);
        shown.kind = kind->currentText();
        shown.seed = seed->value();
        shown.seedLow = seed->minimum();
        shown.seedHigh = seed->maximum();
        shown.length = length->value();
        shown.lengthLow = length->minimum();
        shown.lengthHigh = length->maximum();
        shown.difficulty = difficulty->value();
        shown.difficultyLow = difficulty->minimum();
        shown.difficultyHigh = difficulty->maximum();
        fill(*dialog);
        buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
      } else {
        ADD_FAILURE() << "the dialog lacks a field or its buttons";
        dialog->reject();
      }
    });
    w<QAction>("mnuAddCourse")->trigger();
    EXPECT_TRUE(answered);
    frame();
    return shown;
  }
  // A fill that sets every field to the options.
  static std::function<void(QDialog&)> set(const CourseOptions& o) {
    return [o](QDialog& dialog) {
      auto* kind = dialog.findChild<QComboBox*>("courseKind");
      kind->setCurrentIndex(kind->findText(CourseKindName(o.kind)));
      dialog.findChild<QDoubleSpinBox*>("courseSeed")->setValue(static_cast<double>(o.seed));
      dialog.findChild<QSpinBox*>("courseLength")->setValue(o.length);
      dialog.findChild<QSpinBox*>("courseDifficulty")->setValue(o.difficulty);
    };
  }
};

// The dialog offers velk-course's kinds, ranges and defaults; Cancel changes nothing.
TEST_F(CourseMenuTest, TheDialogOffersVelkCoursesOptions) {
  const Document before = s().doc;
  const int at = steps();
  const Shown shown = choose([](QDialog&) {}, false);
  EXPECT_TRUE(shown.modal);
  QStringList names;
  for (const CourseKind kind : kCourseKinds) names << CourseKindName(kind);
  EXPECT_EQ(shown.kinds, names);
  EXPECT_EQ(shown.kinds.size(), 8);
  const CourseOptions d;
  EXPECT_EQ(shown.kind, CourseKindName(d.kind));
  EXPECT_EQ(shown.seed, static_cast<double>(d.seed));
  EXPECT_EQ(shown.seedLow, 0);
  EXPECT_EQ(shown.seedHigh, 4294967295.0);
  EXPECT_EQ(shown.length, d.length);
  EXPECT_EQ(shown.lengthLow, kMinCourseLength);
  EXPECT_EQ(shown.lengthHigh, kMaxCourseLength);
  EXPECT_EQ(shown.difficulty, d.difficulty);
  EXPECT_EQ(shown.difficultyLow, kMinDifficulty);
  EXPECT_EQ(shown.difficultyHigh, kMaxDifficulty);
  EXPECT_TRUE(s().doc == before);
  EXPECT_EQ(steps(), at);
  const QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "velk", "velk");
  EXPECT_FALSE(settings.contains("course/kind")) << "Cancel keeps nothing";
}

// Each course is one step, "Add Course", whose scene is velk-course's to the byte for the
// scene as it stood; Undo brings back the blocks, the walls and their mark, Redo the course.
TEST_F(CourseMenuTest, TheCourseIsOneStepWithVelkCoursesBytes) {
  const CourseOptions cases[] = {
      {.kind = CourseKind::Flat},  // raised: the platform and the body lifted
      {.kind = CourseKind::StairsDown, .length = 800, .difficulty = 10},
      {.kind = CourseKind::Rough, .seed = 4000000000u, .length = 3000, .difficulty = 3},
      {.kind = CourseKind::StepsRandom, .seed = 7},
      {.kind = CourseKind::Tunnel, .difficulty = 10},
  };
  QAction* walls = w<QAction>("mnuSideWalls");
  for (const CourseOptions& o : cases) {
    SCOPED_TRACE(CourseKindName(o.kind));
    ASSERT_TRUE(s().doc.SideWalls);
    ASSERT_TRUE(walls->isChecked());
    const Document before = s().doc;
    const std::string in = path("before.velk");
    std::ofstream(in, std::ios::binary) << SceneText(before);
    const int at = steps();
    choose(set(o));
    EXPECT_EQ(SceneText(s().doc), VelkCourse(in, o));
    EXPECT_GT(s().doc.Blocks.size(), before.Blocks.size());
    EXPECT_FALSE(s().doc.SideWalls);
    EXPECT_FALSE(walls->isChecked());
    EXPECT_EQ(steps(), at + 1);
    EXPECT_EQ(w<QAction>("mnuUndo")->text(), "&Undo Add Course");
    const Document after = s().doc;

    w<QAction>("mnuUndo")->trigger();
    frame();
    EXPECT_TRUE(s().doc == before);
    EXPECT_TRUE(walls->isChecked());
    w<QAction>("mnuRedo")->trigger();
    frame();
    EXPECT_TRUE(s().doc == after);
    EXPECT_FALSE(walls->isChecked());
    w<QAction>("mnuUndo")->trigger();
    frame();
  }
  EXPECT_TRUE(dialogs.errors.empty());
}

// The options chosen last are those the dialog shows next, also in the next session.
TEST_F(CourseMenuTest, TheDialogRemembersTheLastOptions) {
  const CourseOptions chosen{
      .kind = CourseKind::Hurdles, .seed = 3000000000u, .length = 1500, .difficulty = 2};
  choose(set(chosen));
  const QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "velk", "velk");
  EXPECT_EQ(settings.value("course/kind").toString(), "hurdles");
  EXPECT_EQ(settings.value("course/seed").toString(), "3000000000");
  EXPECT_EQ(settings.value("course/length").toString(), "1500");
  EXPECT_EQ(settings.value("course/difficulty").toString(), "2");
  const Shown next = choose([](QDialog&) {}, false);
  EXPECT_EQ(next.kind, "hurdles");
  EXPECT_EQ(next.seed, 3000000000.0);
  EXPECT_EQ(next.length, 1500);
  EXPECT_EQ(next.difficulty, 2);
}

// A course that does not fit beside the scene's blocks changes nothing; a box says why.
TEST_F(CourseMenuTest, ACourseThatDoesNotFitIsRefusedInABox) {
  std::vector<Block> many;
  for (int i = 0; i < MaxBlocks - 10; ++i)
    many.push_back({.X = -5000.0f - 30 * i, .Y = 0, .W = 20, .H = 5});
  s().doc.Blocks.assign(many);
  frame();
  const Document before = s().doc;
  const int at = steps();
  const CourseOptions rough{.kind = CourseKind::Rough};
  Document probe = before;
  const auto reason = AddCourse(probe, rough);
  ASSERT_TRUE(reason.has_value()) << "the case needs a course of more than 10 blocks";
  choose(set(rough));
  EXPECT_TRUE(s().doc == before);
  EXPECT_EQ(steps(), at);
  EXPECT_TRUE(w<QAction>("mnuSideWalls")->isChecked());
  ASSERT_EQ(dialogs.errors.size(), 1u);
  EXPECT_EQ(dialogs.errors.front(), *reason);

  // Ten blocks fit: the hurdles of the default length are exactly ten.
  choose(set({.kind = CourseKind::Hurdles}));
  EXPECT_EQ(s().doc.Blocks.size(), MaxBlocks);
  EXPECT_EQ(steps(), at + 1);
  EXPECT_EQ(dialogs.errors.size(), 1u);
}

// During a run the course is a step of its own, after which the run goes on; Undo takes
// back the run that went on, the course and the run before it, each to Construct mode.
TEST_F(CourseMenuTest, DuringARunTheCourseIsAStepOfItsOwn) {
  const Document before = s().doc;
  w<QAction>("mnuSimulate")->trigger();
  for (int i = 0; i < 10; ++i) frame();
  choose(set({.kind = CourseKind::Flat}));
  EXPECT_EQ(s().doc.EditMode, SimulateMode);
  EXPECT_FALSE(s().doc.SideWalls);
  EXPECT_FALSE(w<QAction>("mnuSideWalls")->isChecked());
  EXPECT_TRUE(form->history().stack().undoText() == kAddCourseStep);
  EXPECT_EQ(w<QAction>("mnuUndo")->text(), "&Undo Simulation Run");  // the run that goes on
  const int blocks = s().doc.Blocks.size();
  for (int i = 0; i < 10; ++i) frame();
  w<QAction>("mnuConstruct")->trigger();
  frame();

  const char* undone[] = {"Simulation Run", kAddCourseStep, "Simulation Run"};
  for (const char* step : undone) {
    SCOPED_TRACE(step);
    EXPECT_TRUE(form->history().stack().undoText() == step);
    w<QAction>("mnuUndo")->trigger();
    frame();
    EXPECT_EQ(s().doc.EditMode, ConstructMode);
  }
  EXPECT_TRUE(s().doc == before);
  w<QAction>("mnuRedo")->trigger();
  w<QAction>("mnuRedo")->trigger();
  frame();
  EXPECT_EQ(s().doc.Blocks.size(), blocks);
  EXPECT_FALSE(w<QAction>("mnuSideWalls")->isChecked());
}

}  // namespace
}  // namespace velk::testing
