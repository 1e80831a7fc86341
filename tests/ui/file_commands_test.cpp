/*
 * Drives the main window through its buttons, menu entries, preset list and settings dialog, and
 * checks the effect on the scene, on the folder and on the questions and errors shown. Answers to
 * file boxes and questions are queued in the shared dialogs object before the click that uses
 * them, and its counters and lists are read afterwards. The scene is the form's own, so tests
 * change it directly to set up a state and read it back to see what a command did. The settings
 * tests add typing into the dialog's boxes and moving the sliders, which write to the same
 * settings.
 */
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/construct.h"
#include "core/validate.h"
#include "files/scene_writer.h"
#include "form_fixture.h"
#include "ui/globals_dialog.h"

namespace velk::testing {
namespace {

// Binary mode keeps line ends as stored, so comparing two results compares bytes. A file that
// cannot be opened gives an empty string, so a test that needs the file must check that it exists.
std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The names in a folder, sorted.
std::vector<std::string> listing(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    names.push_back(e.path().filename().string());
  // A directory iterator has no defined order; without the sort, two listings of an unchanged
  // folder could compare unequal.
  std::sort(names.begin(), names.end());
  return names;
}

// Counts used slots directly, independently of doc.VertexCount. Slots are numbered from 1, and all
// 200 are scanned because live ones need not be contiguous after a deletion.
int liveVertices(const Scene& s) {
  int n = 0;
  for (int i = 1; i <= 200; ++i) n += s.doc.Vertices[i].InUse == kTrue;
  return n;
}

class FileCommandsTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    start();
  }
  // Two linked vertices built as the editor builds them.
  void buildPair() {
    Scene& s = form->scene();
    const int a = AddVertex(s, {.X = 100, .Y = 50, .phase = 1});
    const int b = AddVertex(s, {.X = 160, .Y = 50, .phase = 1});
    // A failed ASSERT returns from this helper only, and needs it to return void; the calling test
    // goes on.
    ASSERT_TRUE(AddLink(s, b, a));
  }
};

TEST_F(FileCommandsTest, NewAnsweredYesClearsButKeepsSettings) {
  buildPair();
  Scene& s = form->scene();
  // Values unlike the defaults tell a reset from a value kept: after New the cycle position must
  // be back at 0 from 77, while gravity must still be 0.25 and not the default 0.4.
  s.doc.settings.Gravity = 0.25f;
  s.doc.CyclePos = 77;
  w<QToolButton>("BTNpicSim")->click();
  dialogs.confirmAnswers = {true};
  w<QToolButton>("btnNew")->click();
  EXPECT_EQ(dialogs.confirmsAsked, 1);
  EXPECT_EQ(liveVertices(s), 0);
  for (int i = 1; i <= 200; ++i) EXPECT_NE(s.doc.Links[i].InUse, kTrue);
  EXPECT_EQ(s.doc.VertexCount, 0);
  EXPECT_EQ(s.doc.CyclePos, 0);
  EXPECT_EQ(s.doc.EditMode, ConstructMode);
  EXPECT_EQ(s.interaction.DragState, Idle);
  EXPECT_EQ(s.doc.settings.Gravity, 0.25f);
}

TEST_F(FileCommandsTest, NewAnsweredNoChangesNothing) {
  buildPair();
  dialogs.confirmAnswers = {false};
  w<QAction>("mnuNew")->trigger();
  EXPECT_EQ(dialogs.confirmsAsked, 1);
  EXPECT_EQ(liveVertices(form->scene()), 2);
}

// New asks whatever the scene holds, unlike Open, which goes by whether there has been content.
TEST_F(FileCommandsTest, NewAsksEvenOnAnEmptyScene) {
  dialogs.confirmAnswers = {false};
  w<QToolButton>("btnNew")->click();
  EXPECT_EQ(dialogs.confirmsAsked, 1);
}

TEST_F(FileCommandsTest, OpenAsksOnlyWhenTheSceneHasHadContent) {
  const std::string file = path("pair.velk");
  buildPair();
  ASSERT_TRUE(File_Save(form->scene().doc, file));

  // Right after New nothing is asked.
  dialogs.confirmAnswers = {true};
  // This uses up the one queued answer and brings the count to 1; the count still being 1 after
  // Open shows that Open added no question.
  w<QToolButton>("btnNew")->click();
  dialogs.fileAnswers = {file};
  w<QToolButton>("btnOpen")->click();
  EXPECT_EQ(dialogs.confirmsAsked, 1);
  EXPECT_EQ(dialogs.titles.back(), "Open Bot File");
  EXPECT_EQ(dialogs.folders.back(), folder);
  EXPECT_EQ(liveVertices(form->scene()), 2);
  EXPECT_EQ(validateScene(form->scene()), "");

  // After deleting every vertex the scene has still had content: Open asks.
  DeleteVertex(form->scene().doc, 1);
  // No vertex is left, so a check of the live count alone would let Open go ahead unasked. The
  // answer no then has to leave the scene empty although a readable file was chosen.
  DeleteVertex(form->scene().doc, 2);
  dialogs.fileAnswers = {file};
  dialogs.confirmAnswers = {false};
  w<QAction>("mnuOpen")->trigger();
  EXPECT_EQ(dialogs.confirmsAsked, 2);
  EXPECT_EQ(liveVertices(form->scene()), 0);
}

TEST_F(FileCommandsTest, CancelledDialogsChangeNothing) {
  buildPair();
  // The scene's text form serves as a snapshot, covering whatever a save would write rather than a
  // few chosen fields.
  const std::string before = SceneText(form->scene().doc);
  const auto files = listing(folder);
  w<QToolButton>("btnOpen")->click();  // the dialog answers with an empty name
  w<QAction>("mnuSaveAs")->trigger();
  EXPECT_EQ(dialogs.confirmsAsked, 0);
  EXPECT_EQ(SceneText(form->scene().doc), before);
  EXPECT_EQ(listing(folder), files);
}

TEST_F(FileCommandsTest, SaveWritesWhatSaveAsWritesUnderTheNameAsGiven) {
  buildPair();
  // Answers are taken in order: the menu entry gets the name without an extension, the button the
  // other one. No extension may be added to the first.
  dialogs.fileAnswers = {path("plain"), path("other.velk")};
  w<QAction>("mnuSave")->trigger();
  w<QToolButton>("btnSave")->click();
  EXPECT_EQ(dialogs.titles, (std::vector<std::string>{"Save to Bot File", "Save to Bot File"}));
  ASSERT_TRUE(QFile::exists(QString::fromStdString(path("plain"))));
  EXPECT_FALSE(QFile::exists(QString::fromStdString(path("plain.velk"))));
  EXPECT_EQ(readAll(path("plain")), SceneText(form->scene().doc));
  EXPECT_EQ(readAll(path("plain")), readAll(path("other.velk")));
}

TEST_F(FileCommandsTest, FailedSaveIsReportedAndKeepsNothingHalfWritten) {
  buildPair();
  // A previous file that the failed save must leave as it was: a name that is a folder.
  const std::string target = path("taken");
  std::filesystem::create_directory(target);
  const auto files = listing(folder);
  // Two ways to fail: the first name is taken by a folder, the second lies in a folder that does
  // not exist. Each error must name its path.
  dialogs.fileAnswers = {target, path("no-such-folder/x.velk")};
  w<QAction>("mnuSaveAs")->trigger();
  w<QAction>("mnuSaveAs")->trigger();
  ASSERT_EQ(dialogs.errors.size(), 2u);
  EXPECT_NE(dialogs.errors[0].find(target), std::string::npos) << dialogs.errors[0];
  EXPECT_NE(dialogs.errors[1].find("no-such-folder"), std::string::npos) << dialogs.errors[1];
  // No temporary file is left behind, and the folder named as the file is still a folder.
  EXPECT_EQ(listing(folder), files);
  EXPECT_TRUE(std::filesystem::is_directory(target));
}

TEST_F(FileCommandsTest, UnreadableFileIsReportedAndTheSceneKept) {
  buildPair();
  dialogs.fileAnswers = {folder};  // a folder, not a file
  w<QToolButton>("btnOpen")->click();
  EXPECT_EQ(dialogs.confirmsAsked, 0);
  ASSERT_EQ(dialogs.errors.size(), 1u);
  EXPECT_EQ(liveVertices(form->scene()), 2);
}

TEST_F(FileCommandsTest, PresetReplacesTheSceneWithoutAQuestionAndAgainWhenChosenAgain) {
  buildPair();
  const int walker = w<QComboBox>("Combo1")->findText("Walker.velk");
  ASSERT_GE(walker, 0);
  w<QComboBox>("Combo1")->setCurrentIndex(walker);
  // Setting the index from code does not emit activated, which Qt keeps for a user's choice, so
  // the test emits it. Being sent even when the index stays the same, it also lets the same preset
  // be chosen twice.
  emit w<QComboBox>("Combo1")->activated(walker);
  EXPECT_EQ(dialogs.confirmsAsked, 0);
  Scene& s = form->scene();
  const int loaded = liveVertices(s);
  EXPECT_GT(loaded, 2);
  EXPECT_EQ(validateScene(s), "");
  EXPECT_EQ(w<QComboBox>("Combo1")->currentText(), "Walker.velk");
  // Moving a vertex and choosing the same entry again loads it afresh.
  const float x = s.doc.Vertices[1].X;
  s.doc.Vertices[1].X += 40;
  emit w<QComboBox>("Combo1")->activated(walker);
  EXPECT_EQ(s.doc.Vertices[1].X, x);
  EXPECT_EQ(liveVertices(s), loaded);
}

class SettingsDialogTest : public FileCommandsTest {
 protected:
  QLineEdit* box(GlobalField f) { return only<GlobalsDialog>()->field(static_cast<int>(f)); }
  // Types key by key after emptying the box, as a user would, because setText does not emit
  // textEdited. Limits are thus met on the way: "25" passes through "2" before it is cut to "20".
  void type(GlobalField f, const char* text) {
    QLineEdit* e = box(f);
    e->selectAll();
    e->del();
    QTest::keyClicks(e, text);
  }
};

TEST_F(SettingsDialogTest, OpensFilledWithTheSettings) {
  w<QToolButton>("BTNGlobals")->click();
  ASSERT_TRUE(only<GlobalsDialog>()->isVisible());
  EXPECT_EQ(only<GlobalsDialog>()->windowTitle(), "Global Variables");
  EXPECT_EQ(only<GlobalsDialog>()->size(), QSize(274, 200));
  const char* shown[] = {"0.8", "0.01", "0", "0.9", "0.7", "0.4"};
  // The position in the array is the numeric value of the GlobalField whose box is read.
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(only<GlobalsDialog>()->field(i)->text().toStdString(), shown[i]);
}

TEST_F(SettingsDialogTest, TypedNumbersAreLimitedAndApplied) {
  w<QAction>("mnuglobal")->trigger();
  type(GlobalField::Wind, "25");
  EXPECT_EQ(box(GlobalField::Wind)->text(), "20");
  type(GlobalField::Grav, "-3");
  EXPECT_EQ(box(GlobalField::Grav)->text(), "-2");
  type(GlobalField::Atmos, "1.5");
  EXPECT_EQ(box(GlobalField::Atmos)->text(), "1");

  // Stored values can differ from the typed ones. Wind 3.5 becomes 4, a whole slider position;
  // gravity is shown at twice its stored value, so 0.7 is stored as 0.35 and puts its slider at
  // 35; air friction 0.015 becomes 0.01.
  type(GlobalField::Wind, "3.5");
  type(GlobalField::Grav, "0.7");
  type(GlobalField::Atmos, "0.015");
  only<GlobalsDialog>()->applyButton()->click();
  const PhysicsSettings& d = form->scene().doc.settings;
  EXPECT_EQ(d.Wind, 4.0f);
  EXPECT_EQ(d.Gravity, 0.35f);
  EXPECT_EQ(d.Atmosphere, 0.01f);
  EXPECT_EQ(w<QSlider>("Slider1")->value(), 4);
  EXPECT_EQ(w<QSlider>("Slider3")->value(), 35);
  EXPECT_EQ(w<QLabel>("Label8")->text(), "Gravity 0.7");
  // The boxes keep what was typed.
  EXPECT_EQ(box(GlobalField::Wind)->text(), "3.5");
  EXPECT_TRUE(only<GlobalsDialog>()->isVisible());
}

TEST_F(SettingsDialogTest, CancelAndClosingDiscardWhatWasTyped) {
  w<QAction>("mnuglobal")->trigger();
  type(GlobalField::Tens, "5");
  only<GlobalsDialog>()->cancelButton()->click();
  EXPECT_FALSE(only<GlobalsDialog>()->isVisible());
  EXPECT_EQ(form->scene().doc.settings.DefaultTension, 0.9f);
  // Reopened after closing: filled afresh.
  w<QAction>("mnuglobal")->trigger();
  // The discarded 5 must not survive in the box, so opening a hidden dialog reads the settings
  // again. While it is visible, the same command must keep unsaved typing.
  EXPECT_EQ(box(GlobalField::Tens)->text(), "0.9");
  type(GlobalField::Tens, "5");
  // Shown again while open: brought to the front, not refilled.
  w<QAction>("mnuglobal")->trigger();
  EXPECT_EQ(box(GlobalField::Tens)->text(), "5");
  only<GlobalsDialog>()->close();
  EXPECT_EQ(form->scene().doc.settings.DefaultTension, 0.9f);
}

TEST_F(SettingsDialogTest, OkAppliesAndCloses) {
  w<QAction>("mnuglobal")->trigger();
  // Differs from the default bounce of 0.4, so an OK that only closed the dialog would fail.
  type(GlobalField::Bounce, "0.9");
  only<GlobalsDialog>()->okButton()->click();
  EXPECT_FALSE(only<GlobalsDialog>()->isVisible());
  EXPECT_EQ(form->scene().doc.settings.WallBounce, 0.9f);
}

TEST_F(SettingsDialogTest, SlidersRunTheirHandlersOnUserChanges) {
  // A click on the groove moves by a page; a key press by a step: both are user changes.
  w<QSlider>("Slider3")->triggerAction(QAbstractSlider::SliderToMinimum);
  // The label shows twice the stored gravity here too: -1 reads as -2. Wind is shown as stored,
  // and air friction as a percentage, 1.0 reading as 100%.
  EXPECT_EQ(form->scene().doc.settings.Gravity, -1.0f);
  EXPECT_EQ(w<QLabel>("Label8")->text(), "Gravity -2");
  w<QSlider>("Slider1")->triggerAction(QAbstractSlider::SliderSingleStepSub);
  EXPECT_EQ(form->scene().doc.settings.Wind, -1.0f);
  EXPECT_EQ(w<QLabel>("Label6")->text(), "Wind -1");
  EXPECT_EQ(w<QSlider>("Slider1")->toolTip(), "Wind -1");
  w<QSlider>("Slider2")->triggerAction(QAbstractSlider::SliderToMaximum);
  EXPECT_EQ(form->scene().doc.settings.Atmosphere, 1.0f);
  EXPECT_EQ(w<QLabel>("Label7")->text(), "Air Friction 100%");
}

}  // namespace
}  // namespace velk::testing
