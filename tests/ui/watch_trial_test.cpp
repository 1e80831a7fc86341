// Watch Trial through the real window: the Evolve dialog's best settings applied without
// side walls as one step, the trial run in Simulate mode from the scene as written and read
// back, the camera following, the score so far on the status line and, at the last step,
// the run frozen with the score velk-sim --report gives, the scene that of velk-sim's run;
// Undo takes it back in two steps; any input the trial does not have ends the watch.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <set>
#include <vector>

#include "evolve/genome.h"
#include "files/scene_writer.h"
#include "form_fixture.h"
#include "ui/evolve_dialog.h"

namespace velk::testing {
namespace {

// The records of a scene text, in order.
std::vector<std::string> Records(const std::string& text) {
  std::vector<std::string> out;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find(';', from)) != std::string::npos; from = at + 1)
    out.push_back(text.substr(from, at - from));
  return out;
}

// What velk-sim writes on standard output for these arguments.
std::string VelkSim(const QStringList& args) {
  QProcess sim;
  sim.start(QString::fromLatin1(VELK_BIN_DIR "/velk-sim"), args);
  EXPECT_TRUE(sim.waitForFinished(60000));
  EXPECT_EQ(sim.exitCode(), 0) << sim.readAllStandardError().toStdString();
  return sim.readAllStandardOutput().toStdString();
}

class WatchTrialTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    start();
    frame();
    QComboBox* presets = w<QComboBox>("Combo1");
    const int walker = presets->findText("Walker.velk");
    ASSERT_GE(walker, 0);
    presets->setCurrentIndex(walker);
    emit presets->activated(walker);
    frame();
    if (s().doc.EditMode != ConstructMode) w<QAction>("mnuConstruct")->trigger();
    frame();
  }
  Scene& s() { return form->scene(); }
  int undoCount() { return form->history().stack().index(); }
  std::string status() { return w<QLabel>("ModeIND")->text().toStdString(); }
  QPushButton* watchButton() { return dialog_->findChild<QPushButton*>("evolveWatch"); }

  // Opens the dialog and runs a search of these many steps per trial to its end.
  void search(int steps, int budget) {
    w<QAction>("mnuEvolve")->trigger();
    dialog_ = only<EvolveDialog>();
    dialog_->setThreads(3);
    dialog_->setDialogs(&dialogs);
    EvolveChoices c;
    c.steps = steps;
    c.budget = budget;
    c.seed = 5;
    dialog_->setChoices(c);
    ASSERT_FALSE(watchButton()->isEnabled()) << "nothing found yet";
    dialog_->start();
    QElapsedTimer t;
    t.start();
    while (dialog_->running() || !watchButton()->isEnabled()) {
      ASSERT_LT(t.elapsed(), 60000);
      frame();
      QTest::qWait(10);
    }
  }
  void key(Qt::Key k, Qt::KeyboardModifiers m = {}) {
    if (!form->isActiveWindow()) {
      form->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    QTest::keyClick(form.get(), k, m);
  }
  // The screen point of vertex v through the camera.
  QPoint onScreen(int v) {
    const Vertex& x = s().doc.Vertices[v];
    const ScreenTransform screen(s().view.camera, s().view.ViewHeight);
    return QPoint(static_cast<int>(std::lround(screen.screenX(x.X))),
                  static_cast<int>(std::lround(screen.screenRow(x.Y))));
  }
  void hover(QPoint p) {
    QTest::mouseMove(w<QWidget>("Main"), p + QPoint(0, 1));
    QTest::mouseMove(w<QWidget>("Main"), p);
  }
  // The number the status line shows after the goal's name (after the frozen mark).
  std::string shownScore() {
    const QRegularExpressionMatch m =
        QRegularExpression("walk: (\\S+) of").match(QString::fromStdString(status()));
    return m.hasMatch() ? m.captured(1).toStdString() : std::string();
  }

  EvolveDialog* dialog_ = nullptr;
};

TEST_F(WatchTrialTest, ItRunsTheTrialAsVelkSimAndUndoTakesItBackInTwoSteps) {
  // A scene whose numbers a file does not hold as they are: positions after a run, the
  // cycle where the run left it, a wind between the slider's whole numbers.
  w<QAction>("mnuSimulate")->trigger();
  for (int i = 0; i < 50; ++i) frame();
  w<QAction>("mnuConstruct")->trigger();
  s().doc.settings.Wind = 0.37f;
  ASSERT_NE(s().doc.CyclePos, 0);
  constexpr int kSteps = 150;
  search(kSteps, 128);
  dialogs.fileAnswers = {path("best.velk")};
  ASSERT_TRUE(dialog_->saveBestAs());
  // Marks other than the trial's, to be given back.
  QAction* autoReverse = w<QAction>("mnuAutoRev");
  QCheckBox* ceiling = w<QCheckBox>("CHKTop");
  ASSERT_TRUE(autoReverse->isChecked());
  ceiling->setChecked(false);
  w<QPushButton>("btnPause")->click();  // a paused scene: the trial is not
  const Document before = s().doc;
  const int steps = undoCount();

  watchButton()->click();
  EXPECT_EQ(undoCount(), steps + 1);
  EXPECT_EQ(form->history().stack().undoText(), "Watch Trial");
  Document applied = before;
  ApplyCandidate(applied, dialog_->search().problem().links,
                 dialog_->search().progress().bestCandidate);
  applied.SideWalls = false;
  EXPECT_FALSE(autoReverse->isChecked());
  EXPECT_TRUE(ceiling->isChecked());
  EXPECT_TRUE(w<QAction>("mnuFollowBot")->isChecked());
  EXPECT_EQ(s().doc.EditMode, SimulateMode);
  EXPECT_EQ(s().doc.CyclePos, 0);
  EXPECT_FALSE(s().doc.SideWalls);
  EXPECT_EQ(s().interaction.CurrentVertex, 0);
  EXPECT_EQ(s().interaction.Paused, kFalse);
  EXPECT_EQ(status().find("walk: 0.0 of "), 0u) << status();

  for (int i = 1; i <= kSteps; ++i) {
    frame();
    if (i < kSteps) {
      ASSERT_NE(status().find("(step " + std::to_string(i) + " of 150)"), std::string::npos)
          << status();
    }
  }
  const Document last = s().doc;
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_TRUE(s().doc == last) << "frozen at the trial's last step";
  EXPECT_TRUE(w<QAction>("mnuFreeze")->isChecked());
  EXPECT_NE(status().find(": the trial's score"), std::string::npos) << status();
  EXPECT_EQ(status().find("\u2026"), std::string::npos) << "elided: " << status();
  // The camera followed the walker: its mean X within the slack of the view's centre.
  EXPECT_NE(s().view.camera.offsetX, 0);
  double sum = 0;
  int live = 0;
  for (int i = 1; i <= MaxVertices; ++i)
    if (s().doc.Vertices[i].InUse == kTrue) {
      sum += s().doc.Vertices[i].X;
      ++live;
    }
  EXPECT_LE(std::abs(sum / live - s().view.camera.offsetX - 320), 2.5);

  // The score shown is velk-sim's, digit for digit.
  const std::string report = VelkSim({QString::fromStdString(path("best.velk")), "--report",
                                      "--goal", "walk", "--steps", QString::number(kSteps)});
  const QRegularExpressionMatch score =
      QRegularExpression("\"score\":([^,]+),").match(QString::fromStdString(report));
  ASSERT_TRUE(score.hasMatch()) << report;
  EXPECT_EQ(shownScore(), score.captured(1).toStdString()) << status();
  // The scene is velk-sim's run of the file without walls and Auto Reverse: its vertex
  // and link records the same, its settings but for the mode and the walls.
  const std::vector<std::string> sim =
      Records(VelkSim({QString::fromStdString(path("best.velk")), "--no-walls", "--no-auto-reverse",
                       "--steps", QString::number(kSteps)}));
  const std::vector<std::string> window = Records(SceneText(s().doc));
  const auto bodyOf = [](const std::vector<std::string>& records) {
    std::vector<std::string> body;
    std::set<std::string> settings;
    for (const std::string& r : records)
      if (r[0] == 'V' || r[0] == 'L')
        body.push_back(r);
      else if (r[0] != 'M' && r[0] != 'S')
        settings.insert(r);
    return std::pair(body, settings);
  };
  ASSERT_GT(bodyOf(sim).first.size(), 10u);
  EXPECT_EQ(bodyOf(window).first, bodyOf(sim).first);
  EXPECT_EQ(bodyOf(window).second, bodyOf(sim).second);

  // Undo: the run, then the settings with the walls.
  key(Qt::Key_Z, Qt::ControlModifier);
  frame();
  EXPECT_TRUE(s().doc == applied);
  EXPECT_TRUE(autoReverse->isChecked());
  EXPECT_FALSE(ceiling->isChecked());
  EXPECT_FALSE(w<QAction>("mnuFreeze")->isChecked());
  EXPECT_NE(status().find("Watch ended: "), std::string::npos) << status();
  key(Qt::Key_Z, Qt::ControlModifier);
  frame();
  EXPECT_TRUE(s().doc == before);
  EXPECT_TRUE(w<QAction>("mnuSideWalls")->isChecked());
}

// In full screen the trial's steps are still those of the 640 x 341 view: a vertex thrown
// above the trial's ceiling (335) is kept below it as velk-sim keeps it.
TEST_F(WatchTrialTest, TheTrialsGeometryWhateverTheLayout) {
  for (Vertex& v : s().doc.Vertices)
    if (v.InUse == kTrue) v.MomentY = 40;
  constexpr int kSteps = 60;
  search(kSteps, 64);
  dialogs.fileAnswers = {path("best.velk")};
  ASSERT_TRUE(dialog_->saveBestAs());
  key(Qt::Key_F11);
  frame();
  frame();
  ASSERT_GT(s().view.Ceiling, 400) << "the full-screen view is taller";
  watchButton()->click();
  float highest = 0;
  for (int i = 0; i < kSteps; ++i) {
    frame();
    highest = std::max(highest, s().doc.Vertices[1].Y);
  }
  EXPECT_EQ(highest, 335.0f);  // at the ceiling of the trial's view
  EXPECT_NE(status().find(": the trial's score"), std::string::npos) << status();
  std::vector<std::string> sim =
      Records(VelkSim({QString::fromStdString(path("best.velk")), "--no-walls", "--no-auto-reverse",
                       "--steps", QString::number(kSteps)}));
  std::vector<std::string> window = Records(SceneText(s().doc));
  std::erase_if(sim, [](const std::string& r) { return r[0] != 'V'; });
  std::erase_if(window, [](const std::string& r) { return r[0] != 'V'; });
  EXPECT_EQ(window, sim);
}

// Every input the trial does not have ends the watch and the line says which; the marks
// are given back but for one the user set meanwhile, and the steps after it are the
// window's own again.
TEST_F(WatchTrialTest, InputsTheTrialDoesNotHaveEndTheWatch) {
  constexpr int kSteps = 40;
  search(kSteps, 64);
  QAction* autoReverse = w<QAction>("mnuAutoRev");
  QCheckBox* ceiling = w<QCheckBox>("CHKTop");
  const auto pressVertex = [&] {
    hover(onScreen(1));
    QTest::mousePress(w<QWidget>("Main"), Qt::LeftButton, {}, onScreen(1));
  };
  const struct Case {
    const char* name;
    const char* why;
    std::function<void()> act;
    bool toTheEnd = false;          // the watch has reached its last step first
    bool autoReverseBefore = true;  // the marks before the watch
    bool ceilingBefore = false;
    bool autoReverseAfter = true;  // and after it ended
    bool ceilingAfter = false;
    bool frozenAfter = false;  // the watch's own freeze given back, the user's kept
  } cases[] = {
      {"a drag", "a vertex was dragged", pressVertex},
      {"a click", "a vertex was picked",
       [&] {
         pressVertex();
         QTest::mouseRelease(w<QWidget>("Main"), Qt::LeftButton, {}, onScreen(1));
       }},
      {"Pause", "the muscles were paused", [&] { w<QPushButton>("btnPause")->click(); }},
      {"the speed arrow", "the muscle speed changed",
       [&] { w<QToolButton>("UpDown1Up")->click(); }},
      {"Reverse", "the muscle speed changed", [&] { w<QPushButton>("btnRevers")->click(); }},
      {"a slider", "a setting changed", [&] { w<QSlider>("Slider1")->setValue(7); }},
      {"Freeze", "the run was frozen", [&] { key(Qt::Key_F7); }, false, true, false, true, false,
       true},
      {"Step at the end", "Step was chosen", [&] { key(Qt::Key_F8); }, true, true, false, true,
       false, true},
      {"Construct mode at the end", "Simulate mode ended", [&] { key(Qt::Key_F2); }, true},
      {"going on at the end", "the run went on", [&] { key(Qt::Key_F7); }, true},
      {"full screen", "the view changed size", [&] { key(Qt::Key_F11); }},
      {"Side Walls", "the side walls were put up", [&] { w<QAction>("mnuSideWalls")->trigger(); }},
      {"Construct mode", "Simulate mode ended", [&] { key(Qt::Key_F2); }},
      {"Auto Reverse", "Auto Reverse was switched on", [&] { autoReverse->trigger(); }, false,
       false, true, true, true},
      {"the ceiling", "the ceiling was switched off", [&] { ceiling->setChecked(false); }, false,
       false, true, false, false},
      {"Undo", "the scene was replaced", [&] { key(Qt::Key_Z, Qt::ControlModifier); }},
      {"a preset", "another scene was loaded",
       [&] {
         dialogs.confirmAnswers = {true};
         QComboBox* presets = w<QComboBox>("Combo1");
         emit presets->activated(presets->findText("Walker.velk"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    autoReverse->setChecked(c.autoReverseBefore);
    ceiling->setChecked(c.ceilingBefore);
    ASSERT_TRUE(watchButton()->isEnabled());
    watchButton()->click();
    for (int i = 0; i < (c.toTheEnd ? kSteps + 2 : 5); ++i) frame();
    ASSERT_NE(status().find("walk: "), std::string::npos) << status();
    c.act();
    frame();
    EXPECT_NE(status().find(std::string("Watch ended: ") + c.why), std::string::npos) << status();
    EXPECT_EQ(autoReverse->isChecked(), c.autoReverseAfter);
    EXPECT_EQ(ceiling->isChecked(), c.ceilingAfter);
    EXPECT_EQ(w<QAction>("mnuFreeze")->isChecked(), c.frozenAfter);
    if (s().doc.EditMode == SimulateMode && !w<QAction>("mnuFreeze")->isChecked()) {
      Document expected = s().doc;
      RunSteps(expected, 1, WindowInputs(s(), ceiling->isChecked(), autoReverse->isChecked()));
      form->cyclePhysics();
      EXPECT_TRUE(s().doc == expected) << "the window's inputs again";
    }
    // Back to a scene the next case can start from.
    QTest::mouseRelease(w<QWidget>("Main"), Qt::LeftButton, {}, onScreen(1));
    if (w<QAction>("fs")->isChecked()) key(Qt::Key_F11);
    if (w<QAction>("mnuFreeze")->isChecked()) key(Qt::Key_F7);
    if (s().interaction.Paused == kTrue) w<QPushButton>("btnPause")->click();
    if (s().doc.EditMode == SimulateMode) key(Qt::Key_F2);
    frame();
    frame();
  }
}

}  // namespace
}  // namespace velk::testing
