// Failures the user must see, through the real window: the resume file held by another
// window or out of reach (its real cause said, a file named on the command line opened
// all the same), a save in the background that fails (said once, until a save succeeds),
// and values written as 0. Each is said in the note over the scene view, not only on
// standard error, and a window with nothing to say shows no note.
#include <QAction>
#include <QLabel>
#include <QLockFile>
#include <QToolButton>
#include <fstream>
#include <limits>

#include "core/construct.h"
#include "files/scene_writer.h"
#include "form_fixture.h"

namespace velk::testing {
namespace {

namespace fs = std::filesystem;

const std::string kWalkerLike =
    "G0.4;A0.01;F0.7;B0.4;W0;T0.9;C3;M0;VX100|Y100|D1|H0|U0|C0|R0|P1|;"
    "VX160|Y100|D2|H0|U0|C0|R0|P1|;LA1|B2|L60|T0.9|S40|P0|N20|E0|M180|P1|;";

class NotesTest : public FormTest {
 protected:
  // A window over other paths than the fixture's.
  void reopen(const std::string& resumeFile, const std::string& startFile) {
    form->hide();
    form.reset();
    Form1Paths paths;
    paths.dialogFolder = folder;
    paths.presetsFolder = std::string(VELK_BIN_DIR) + "/presets";
    paths.resumeFile = resumeFile;
    paths.startFile = startFile;
    form = std::make_unique<Form1>(paths);
    form->setDialogs(&dialogs);
  }
  // The note's text; "" when no note is shown.
  std::string note() const {
    auto* bar = form->findChild<QWidget*>("noteBar");
    if (!bar || !bar->isVisible()) return "";
    return form->findChild<QLabel*>("noteText")->text().toStdString();
  }
  int live() const {
    int n = 0;
    for (int i = 1; i <= MaxVertices; ++i) n += form->scene().doc.Vertices[i].InUse == kTrue;
    return n;
  }
  void modeSwitches() {
    AddVertex(form->scene(), {.X = 50.0f + 10 * (++made_), .Y = 50, .phase = 1});
    w<QAction>("mnuSimulate")->trigger();
    w<QAction>("mnuConstruct")->trigger();
  }
  int made_ = 0;
};

TEST_F(NotesTest, AWindowWithNothingToSayShowsNoNote) {
  start();
  frame();
  modeSwitches();
  EXPECT_EQ(note(), "");
  EXPECT_EQ(form->findChild<QWidget*>("noteBar"), nullptr);
}

// A second window given a file opens it, says why it keeps nothing in the resume file,
// and asks nothing at close while the file is unchanged; changed, it asks where to save.
TEST_F(NotesTest, ASecondWindowOpensItsFileAndSaysTheResumeFileIsInUse) {
  std::ofstream(path("walker.velk")) << kWalkerLike;
  QLockFile other(QString::fromStdString(path("resume.velk.lock")));
  ASSERT_TRUE(other.tryLock(0));
  for (const bool change : {false, true}) {
    SCOPED_TRACE(change ? "changed" : "unchanged");
    reopen(path("resume.velk"), path("walker.velk"));
    start();
    frame();
    EXPECT_EQ(live(), 2);
    EXPECT_NE(note().find("another Velk window is using it"), std::string::npos) << note();
    if (change) AddVertex(form->scene(), {.X = 300, .Y = 20, .phase = 1});
    dialogs.fileAnswers = {path("elsewhere.velk")};
    dialogs.titles.clear();
    EXPECT_TRUE(form->close());
    EXPECT_EQ(dialogs.titles.size(), change ? 1u : 0u);
    EXPECT_EQ(fs::exists(path("elsewhere.velk")), change);
    EXPECT_FALSE(fs::exists(path("resume.velk")));
  }
}

// A lock that cannot be made says the system's reason, not "another window".
TEST_F(NotesTest, ALockThatCannotBeMadeSaysWhy) {
  std::ofstream(path("walker.velk")) << kWalkerLike;
  std::ofstream(path("notafolder")) << "a file where the state folder should be";
  reopen(path("notafolder/resume.velk"), path("walker.velk"));
  start();
  frame();
  EXPECT_EQ(live(), 2);  // the file given opens all the same
  EXPECT_NE(note().find("cannot be made"), std::string::npos) << note();
  EXPECT_NE(note().find("Not a directory"), std::string::npos) << note();
  EXPECT_EQ(note().find("another Velk window"), std::string::npos) << note();
}

// An autosave that fails is said once, not at every attempt, and the note goes when a
// save succeeds again; values written as 0 are said too.
TEST_F(NotesTest, ABackgroundSaveThatFailsIsSaidOnceUntilASaveSucceeds) {
  fs::create_directories(path("state"));
  reopen(path("state/resume.velk"), "");
  start();
  frame();
  modeSwitches();
  ASSERT_TRUE(fs::exists(path("state/resume.velk")));
  EXPECT_EQ(note(), "");
  // The state folder gives way to a file: every save fails from now on.
  fs::remove_all(path("state"));
  std::ofstream(path("state")) << "x";
  modeSwitches();
  const std::string said = note();
  EXPECT_NE(said.find("could not be saved to the resume file"), std::string::npos) << said;
  // Dismissed, it does not come back at the next failure.
  form->findChild<QToolButton*>("noteClose")->click();
  EXPECT_EQ(note(), "");
  modeSwitches();
  EXPECT_EQ(note(), "");
  // A save that succeeds ends it; the next failure is said again.
  fs::remove(path("state"));
  fs::create_directories(path("state"));
  modeSwitches();
  EXPECT_EQ(note(), "");
  fs::remove_all(path("state"));
  std::ofstream(path("state")) << "x";
  modeSwitches();
  EXPECT_NE(note().find("could not be saved"), std::string::npos);
}

TEST_F(NotesTest, ValuesWrittenAsZeroAreSaid) {
  start();
  frame();
  modeSwitches();
  form->scene().doc.Vertices[1].MomentX = std::numeric_limits<double>::infinity();
  modeSwitches();
  EXPECT_NE(note().find("1 value that was not a finite number (infinite or NaN) was written as 0"),
            std::string::npos)
      << note();
  form->scene().doc.Vertices[1].MomentX = 0;
  modeSwitches();
  EXPECT_EQ(note(), "");
}

}  // namespace
}  // namespace velk::testing
