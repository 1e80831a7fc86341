// The history through the real window: every gesture one step, undone and redone step by
// step; a simulation run as one step; Restart Run; a load as one step; the autosave.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <fstream>
#include <sstream>

#include "core/validate.h"
#include "files/globals.h"
#include "files/scene_writer.h"
#include "form_fixture.h"
#include "ui/globals_dialog.h"

namespace velk::testing {
namespace {

class HistoryTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    start();
    frame();
  }
  Scene& s() { return form->scene(); }
  std::string text() { return SceneText(s().doc); }
  QPoint at(float x, float y) {
    return QPoint(static_cast<int>(x), w<QWidget>("Main")->height() - 3 - static_cast<int>(y));
  }
  void move(QPoint p) {
    QTest::mouseMove(w<QWidget>("Main"), p + QPoint(0, 1));
    QTest::mouseMove(w<QWidget>("Main"), p);
  }
  void click(QPoint p, Qt::MouseButton b = Qt::LeftButton) {
    move(p);
    QTest::mousePress(w<QWidget>("Main"), b, {}, p);
    QTest::mouseRelease(w<QWidget>("Main"), b, {}, p);
    frame();
  }
  void drag(QPoint from, QPoint to) {
    move(from);
    QTest::mousePress(w<QWidget>("Main"), Qt::LeftButton, {}, from);
    for (int i = 1; i <= 4; ++i) {
      QTest::mouseMove(w<QWidget>("Main"), from + (to - from) * i / 4);
      frame();  // the write-back of every frame in between is no step
    }
    QTest::mouseRelease(w<QWidget>("Main"), Qt::LeftButton, {}, to);
    frame();
  }
  // Keys go to the window where the focus is kept: focusdummy.
  void key(int k, Qt::KeyboardModifiers m = {}) {
    keyOnly(k, m);
    frame();
  }
  // The key alone, without the frame that follows it.
  void keyOnly(int k, Qt::KeyboardModifiers m = {}) {
    // Menu shortcuts need the main window to be the active one (the dialog may have been).
    if (!form->isActiveWindow()) {
      form->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
      QApplication::processEvents();  // the focus follows the activation
    }
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : form.get(),
                    static_cast<Qt::Key>(k), m);
  }
  void undo() { key(Qt::Key_Z, Qt::ControlModifier); }
  void redo() { key(Qt::Key_Y, Qt::ControlModifier); }
  QString undoText() { return w<QAction>("mnuUndo")->text(); }
  // Records the scene before a step and checks afterwards that it made exactly one step.
  void step(const std::function<void()>& gesture, const QString& name) {
    SCOPED_TRACE(name.toStdString());
    texts.push_back(text());
    const int before = undoCount();
    gesture();
    frame();
    EXPECT_EQ(undoCount(), before + 1);
    EXPECT_EQ(undoText(), "&Undo " + name);
    EXPECT_EQ(validateScene(s()), "");
  }
  // How many steps there are to undo: the stack's index.
  int undoCount() { return form->history().stack().index(); }

  std::vector<std::string> texts;  // the scene before each step
};

TEST_F(HistoryTest, EveryGestureIsOneStepUndoneAndRedoneInOrder) {
  w<QAction>("mnuhandl")->setChecked(true);
  // A triangle: three clicks in empty space (one step each), then a click on the first
  // vertex closes it, and a right click ends the chain.
  step([&] { click(at(100, 100)); }, "Add Vertex");
  step([&] { click(at(200, 100)); }, "Add Vertex");
  step([&] { click(at(150, 180)); }, "Add Vertex");
  step([&] { click(at(100, 100)); }, "Add Link");
  click(at(300, 250), Qt::RightButton);  // ends the chain: interaction only
  EXPECT_EQ(undoCount(), 4);
  // A drag is one step, however many frames it lasts.
  step([&] { drag(at(200, 100), at(240, 120)); }, "Move Vertex");
  click(at(400, 300), Qt::RightButton);
  // Pick the first link by its handle and shape its muscle in the strip.
  const Link& l = s().doc.Links[1];
  const QPoint handle = at((s().doc.Vertices[l.id1].X + s().doc.Vertices[l.id2].X) / 2,
                           (s().doc.Vertices[l.id1].Y + s().doc.Vertices[l.id2].Y) / 2);
  click(handle);
  ASSERT_EQ(s().interaction.DragState, LinkPicked);
  EXPECT_EQ(undoCount(), 5);  // picking is no step
  step(
      [&] {
        QWidget* strip = w<QWidget>("cycleview");
        QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(51, 10));
        QTest::mouseMove(strip, QPoint(61, 8));
        QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(61, 8));
      },
      "Shape Muscle");
  EXPECT_NE(s().doc.Links[1].stren, 0.0f);
  // A wheel on a selected vertex.
  click(at(150, 180));
  step([&] { w<QToolButton>("btnAddwheel")->click(); }, "Add Wheel");
  click(at(400, 300), Qt::RightButton);
  // A setting applied in the dialog.
  step(
      [&] {
        w<QToolButton>("BTNGlobals")->click();
        QLineEdit* wind = only<GlobalsDialog>()->field(static_cast<int>(GlobalField::Wind));
        wind->selectAll();
        QTest::keyClicks(wind, "5");
        only<GlobalsDialog>()->applyButton()->click();
        only<GlobalsDialog>()->cancelButton()->click();
      },
      "Change Settings");
  EXPECT_EQ(s().doc.settings.Wind, 5.0f);
  // A preset, loaded without a question, and New answered Yes.
  step(
      [&] {
        QComboBox* presets = w<QComboBox>("Combo1");
        const int walker = presets->findText("Walker.velk");
        presets->setCurrentIndex(walker);
        emit presets->activated(walker);
      },
      "Load Walker");
  dialogs.confirmAnswers = {true};
  step([&] { w<QToolButton>("btnNew")->click(); }, "New Scene");
  texts.push_back(text());
  const int steps = static_cast<int>(texts.size()) - 1;
  ASSERT_EQ(undoCount(), steps);

  // Back to the empty start, one step at a time, each scene as it stood before its step.
  for (int i = steps - 1; i >= 0; --i) {
    undo();
    EXPECT_EQ(text(), texts[i]) << "after undoing step " << i + 1;
    EXPECT_EQ(validateScene(s()), "");
  }
  EXPECT_FALSE(w<QAction>("mnuUndo")->isEnabled());
  EXPECT_EQ(undoText(), "&Undo");
  // And forward to the end again.
  for (int i = 1; i <= steps; ++i) {
    redo();
    EXPECT_EQ(text(), texts[i]) << "after redoing step " << i;
    EXPECT_EQ(validateScene(s()), "");
  }
  EXPECT_FALSE(w<QAction>("mnuRedo")->isEnabled());
  // Ctrl+Shift+Z redoes too.
  undo();
  key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(text(), texts[steps]);
}

TEST_F(HistoryTest, SelectingAndTheWriteBackAreNoSteps) {
  click(at(100, 100));
  click(at(160, 100));
  click(at(300, 300), Qt::RightButton);
  const int steps = undoCount();
  move(at(100, 100));
  QTest::mouseClick(w<QWidget>("Main"), Qt::LeftButton, Qt::ShiftModifier, at(100, 100));
  frame();
  EXPECT_EQ(s().interaction.Selected[1], kTrue);
  // A vertex at a fractional position: the per-frame write-back rounds it, no step.
  s().doc.Vertices[1].X = 100.75f;
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(undoCount(), steps);
}

TEST_F(HistoryTest, ATypedFieldIsOneStep) {
  click(at(100, 100));
  click(at(300, 300), Qt::RightButton);
  click(at(100, 100));  // current again
  click(at(300, 300), Qt::RightButton);
  const int steps = undoCount();
  const std::string before = text();
  QLineEdit* radius = w<QLineEdit>("INDrad");
  radius->setFocus();
  radius->selectAll();
  QTest::keyClicks(radius, "17");
  frame();
  EXPECT_EQ(s().doc.Vertices[1].Radius, 17);
  EXPECT_EQ(undoCount(), steps + 1);
  EXPECT_EQ(undoText(), "&Undo Edit Vertex");
  w<QWidget>("focusdummy")->setFocus();
  undo();
  EXPECT_EQ(text(), before);
}

TEST_F(HistoryTest, ARunIsOneStepUndoneFromEitherMode) {
  click(at(100, 60));
  click(at(180, 60));
  click(at(140, 140));
  click(at(100, 60));
  click(at(300, 300), Qt::RightButton);
  s().doc.Links[1].stren = 12;
  frame();
  const std::string beforeRun = text();
  const int steps = undoCount();

  // F3, 200 frames, Ctrl+Z in Simulate mode: the bot as it stood, in Construct mode.
  key(Qt::Key_F3);
  ASSERT_EQ(s().doc.EditMode, SimulateMode);
  EXPECT_EQ(undoText(), "&Undo Simulation Run");
  for (int i = 0; i < 200; ++i) frame();
  const std::string runEnd = text();
  ASSERT_NE(runEnd, beforeRun);
  undo();
  EXPECT_EQ(s().doc.EditMode, ConstructMode);
  EXPECT_EQ(text(), beforeRun);
  EXPECT_EQ(s().doc.CyclePos, 0);
  EXPECT_EQ(undoCount(), steps);
  // Redo brings back the state the run was left at, in Construct mode.
  redo();
  EXPECT_EQ(s().doc.EditMode, ConstructMode);
  EXPECT_EQ(text().substr(text().find(";V")), runEnd.substr(runEnd.find(";V")));

  // The same after F2: one step for the whole run, slider moves and drags included.
  undo();
  key(Qt::Key_F3);
  for (int i = 0; i < 50; ++i) frame();
  w<QWidget>("Slider1")->setFocus();
  key(Qt::Key_Right);
  for (int i = 0; i < 50; ++i) frame();
  key(Qt::Key_F2);
  EXPECT_EQ(undoCount(), steps + 1);
  EXPECT_EQ(undoText(), "&Undo Simulation Run");
  undo();
  EXPECT_EQ(text(), beforeRun);
  EXPECT_EQ(s().doc.EditMode, ConstructMode);
}

TEST_F(HistoryTest, RestartRunKeepsSimulating) {
  click(at(100, 150));
  click(at(180, 150));
  click(at(300, 300), Qt::RightButton);
  EXPECT_FALSE(w<QAction>("mnuRestart")->isEnabled());
  const std::string beforeRun = text();
  key(Qt::Key_F3);
  for (int i = 0; i < 100; ++i) frame();
  ASSERT_NE(text(), beforeRun);
  ASSERT_TRUE(w<QAction>("mnuRestart")->isEnabled());
  keyOnly(Qt::Key_R, Qt::ControlModifier);
  EXPECT_EQ(s().doc.EditMode, SimulateMode);
  EXPECT_EQ(s().doc.CyclePos, 0);
  // The scene as before the run, but for the mode record.
  std::string restarted = text();
  EXPECT_EQ(restarted.substr(restarted.find(";V")), beforeRun.substr(beforeRun.find(";V")));
  frame();  // and it keeps running
  EXPECT_NE(s().doc.CyclePos, 0);
}

TEST_F(HistoryTest, ALoadOfManyModeRecordsIsOneStepAndNoAutosave) {
  std::string file = "G0.4;";
  for (int i = 0; i < 500; ++i) file += i % 2 ? "M0;" : "M1;";
  file += "VX100|Y100|D1|;M0;";
  const std::string name = path("modes.velk");
  std::ofstream(name) << file;
  std::remove(path("resume.velk").c_str());
  dialogs.fileAnswers = {name};
  const int steps = undoCount();
  w<QAction>("mnuOpen")->trigger();
  frame();
  EXPECT_EQ(undoCount(), steps + 1);
  EXPECT_EQ(undoText(), "&Undo Open modes");
  EXPECT_FALSE(std::filesystem::exists(path("resume.velk")));
}

TEST_F(HistoryTest, AUserModeSwitchWritesTheResumeFile) {
  click(at(100, 100));
  click(at(300, 300), Qt::RightButton);
  std::remove(path("resume.velk").c_str());
  key(Qt::Key_F3);
  std::ifstream in(path("resume.velk"));
  std::stringstream resume;
  resume << in.rdbuf();
  EXPECT_NE(resume.str().find("VX100"), std::string::npos) << resume.str();
  // Back in Construct mode with the run's motion: written again.
  for (int i = 0; i < 20; ++i) frame();
  keyOnly(Qt::Key_F2);
  std::ifstream again(path("resume.velk"));
  std::stringstream resume2;
  resume2 << again.rdbuf();
  EXPECT_EQ(resume2.str(), text());
}

}  // namespace
}  // namespace velk::testing
