// Watch Trial through the real window: the Evolve dialog's best settings applied without
// side walls as one step, the trial run in Simulate mode from the search's own start (the
// scene at Start as written and read back, with the best settings), the camera following,
// the score so far on the status line and, at the last step, the run frozen with the
// search's best score, the score velk-sim --report gives, the scene that of velk-sim's run;
// Undo takes it back in two steps; any input the trial does not have ends the watch and
// gives the check marks back. Steps of their own during a run (Side Walls, Apply, Watch
// Trial) undo and redo to Construct mode.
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
#include <fstream>
#include <functional>
#include <set>
#include <span>
#include <sstream>
#include <vector>

#include "evolve/genome.h"
#include "files/scene_reader.h"
#include "files/scene_writer.h"
#include "form_fixture.h"
#include "ui/evolve_dialog.h"
#include "ui/trial_watch.h"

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

// The bytes of a file.
std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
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
    choosePreset("Walker.velk");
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

  // The best candidate's settings written into doc, as Apply writes them.
  Document withBest(Document doc) {
    ApplyCandidate(doc, dialog_->search().problem().links,
                   dialog_->search().progress().bestCandidate);
    return doc;
  }
  void undo() {
    w<QAction>("mnuUndo")->trigger();
    frame();
  }
  void redo() {
    w<QAction>("mnuRedo")->trigger();
    frame();
  }

  // A scene whose numbers a file does not hold as they are: positions after a run, the
  // cycle where the run left it, a wind between the slider's whole numbers.
  void offTheFile() {
    w<QAction>("mnuSimulate")->trigger();
    for (int i = 0; i < 50; ++i) frame();
    w<QAction>("mnuConstruct")->trigger();
    s().doc.settings.Wind = 0.37f;
    ASSERT_NE(s().doc.CyclePos, 0);
  }

  // The window's scene at a watch's last step against velk-sim's run of the saved best
  // scene: the score shown is velk-sim's, digit for digit, and the scene is velk-sim's run
  // of the file without walls and Auto Reverse (its vertex and link records the same, its
  // settings but for the mode and the walls).
  void expectAsVelkSim(const std::string& best, int steps) {
    const std::string report = VelkSim({QString::fromStdString(best), "--report", "--goal", "walk",
                                        "--steps", QString::number(steps)});
    const QRegularExpressionMatch score =
        QRegularExpression("\"score\":([^,]+),").match(QString::fromStdString(report));
    ASSERT_TRUE(score.hasMatch()) << report;
    EXPECT_EQ(shownScore(), score.captured(1).toStdString()) << status();
    const std::vector<std::string> sim =
        Records(VelkSim({QString::fromStdString(best), "--no-walls", "--no-auto-reverse", "--steps",
                         QString::number(steps)}));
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
  }

  // An input the trial does not have, made while a watch runs (or at its last step), and
  // the check marks before the watch and after it ended.
  struct EndCase {
    const char* name;
    const char* why;  // what the status line says ended it
    std::function<void()> act;
    bool toTheEnd = false;          // the watch has reached its last step first
    bool autoReverseBefore = true;  // the marks before the watch
    bool ceilingBefore = false;
    bool autoReverseAfter = true;  // and after it ended
    bool ceilingAfter = false;
    bool frozenAfter = false;  // the watch's own freeze given back, the user's kept
    bool followBefore = false;
    bool followAfter = false;
  };
  // Each case from a watch of its own: the watch ends and the line says why, the marks are
  // given back but for one the user set meanwhile, and the steps after it are the window's
  // own again.
  void expectEachEndsTheWatch(std::span<const EndCase> cases, int steps) {
    QAction* autoReverse = w<QAction>("mnuAutoRev");
    QAction* follow = w<QAction>("mnuFollowBot");
    QCheckBox* ceiling = w<QCheckBox>("CHKTop");
    for (const EndCase& c : cases) {
      SCOPED_TRACE(c.name);
      autoReverse->setChecked(c.autoReverseBefore);
      ceiling->setChecked(c.ceilingBefore);
      follow->setChecked(c.followBefore);
      ASSERT_TRUE(watchButton()->isEnabled());
      watchButton()->click();
      ASSERT_TRUE(follow->isChecked());
      for (int i = 0; i < (c.toTheEnd ? steps + 2 : 5); ++i) frame();
      ASSERT_NE(status().find("walk: "), std::string::npos) << status();
      c.act();
      frame();
      EXPECT_NE(status().find(std::string("Watch ended: ") + c.why), std::string::npos) << status();
      EXPECT_EQ(autoReverse->isChecked(), c.autoReverseAfter);
      EXPECT_EQ(ceiling->isChecked(), c.ceilingAfter);
      EXPECT_EQ(follow->isChecked(), c.followAfter);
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
  void pressVertex() {
    hover(onScreen(1));
    QTest::mousePress(w<QWidget>("Main"), Qt::LeftButton, {}, onScreen(1));
  }

  EvolveDialog* dialog_ = nullptr;
};

TEST(WatchStatusText, TheScoreSoFarAndAtTheLastStepTheTrialsScore) {
  const struct {
    const char* name;
    Goal goal;
    double score;
    bool rejected;
    unsigned long long step, steps;
    const char* want;
  } cases[] = {
      {"running", Goal::Walk, 812.34, false, 412, 1000,
       "walk: 812.3 of 3020.3 px (step 412 of 1000)"},
      {"the last step: the score as velk-sim --report writes it", Goal::Walk, 3020.2914062500004,
       false, 1000, 1000, "walk: 3020.2914062500004 of 3020.3 px: the trial's score"},
      {"fallen, running", Goal::Jump, 0, true, 5, 10,
       "jump: 0.0 of 3020.3 px, fell below the keep height: scores 0 (step 5 of 10)"},
      {"fallen, at the last step", Goal::WalkLeft, 0, true, 10, 10,
       "walk-left: 0 of 3020.3 px, fell below the keep height: scores 0: the trial's score"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TrialResult now{.score = c.score, .rejected = c.rejected};
    EXPECT_EQ(WatchStatusText(c.goal, now, 3020.2914062500004, c.step, c.steps), c.want);
  }
}

TEST_F(WatchTrialTest, ItIsOneStepThatSetsTheTrialsMarksAndUndoTakesItBackInTwoSteps) {
  offTheFile();
  constexpr int kSteps = 60;
  search(kSteps, 64);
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
  Document applied = withBest(before);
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
  for (int i = 0; i < 10; ++i) frame();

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

TEST_F(WatchTrialTest, ItRunsTheTrialAsVelkSimToItsLastStep) {
  offTheFile();
  constexpr int kSteps = 150;
  search(kSteps, 128);
  dialogs.fileAnswers = {path("best.velk")};
  ASSERT_TRUE(dialog_->saveBestAs());
  watchButton()->click();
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
  EXPECT_LE(std::abs(meanX() - s().view.camera.offsetX - 320), 2.5);
  expectAsVelkSim(path("best.velk"), kSteps);
}

// Whatever the window did since Start, the watched trial is the search's: it starts from
// the scene Save Best As writes (without walls) and ends with the best score the search
// reports, digit for digit.
TEST_F(WatchTrialTest, TheWatchedTrialIsTheSearchsWhateverHappenedSinceStart) {
  constexpr int kSteps = 100;
  search(kSteps, 64);
  dialogs.fileAnswers = {path("best.velk")};
  ASSERT_TRUE(dialog_->saveBestAs());
  Document saved;
  LoadDocument(saved, FileText(path("best.velk")));
  saved.SideWalls = false;
  saved.EditMode = SimulateMode;
  const std::string best = JsonNumber(dialog_->search().progress().bestScore);
  const struct {
    const char* name;
    std::function<void()> act;
  } cases[] = {
      {"nothing", [] {}},
      {"a run moved the bot",
       [&] {
         w<QAction>("mnuSimulate")->trigger();
         for (int i = 0; i < 60; ++i) frame();
         w<QAction>("mnuConstruct")->trigger();
       }},
      {"a setting changed", [&] { s().doc.settings.Wind = 0.37f; }},
      {"Apply", [&] { dialog_->apply(); }},
      {"Side Walls", [&] { w<QAction>("mnuSideWalls")->trigger(); }},
      {"a vertex was dragged", [&] { s().doc.Vertices[1].X += 30; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.act();
    frame();
    ASSERT_TRUE(watchButton()->isEnabled());
    watchButton()->click();
    // What no file holds stays the window's.
    saved.VertexCount = s().doc.VertexCount;
    saved.LastWallHit = s().doc.LastWallHit;
    EXPECT_TRUE(s().doc == saved) << SceneText(s().doc);
    for (int i = 0; i < kSteps + 2; ++i) frame();
    ASSERT_NE(status().find(": the trial's score"), std::string::npos) << status();
    EXPECT_EQ(shownScore(), best) << status();
    w<QAction>("mnuConstruct")->trigger();
    frame();
  }
}

// A step of its own during a run, after which the run goes on: Undo takes back the run
// that went on, the step and the run before it, each to Construct mode with no run open
// and nothing moving, the entries naming the steps; Redo brings them back the same way.
TEST_F(WatchTrialTest, StepsOfTheirOwnDuringARunUndoAndRedoToConstructMode) {
  search(40, 64);
  const struct {
    const char* name;
    const char* step;  // its name in the history
    std::function<void()> act;
    std::function<Document(Document)> after;  // the step's result from where it began
  } cases[] = {
      {"Side Walls", "Side Walls Off", [&] { w<QAction>("mnuSideWalls")->trigger(); },
       [](Document d) {
         d.SideWalls = false;
         return d;
       }},
      {"Apply", "Evolve", [&] { dialog_->apply(); }, [&](Document d) { return withBest(d); }},
      {"Watch Trial", "Watch Trial", [&] { watchButton()->click(); },
       [&](Document d) {
         d = withBest(d);
         d.SideWalls = false;
         return d;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    s().doc.SideWalls = true;
    frame();
    const Document start = s().doc;
    w<QAction>("mnuSimulate")->trigger();
    for (int i = 0; i < 5; ++i) frame();
    Document runEnd = s().doc;
    runEnd.EditMode = ConstructMode;
    c.act();
    for (int i = 0; i < 5; ++i) frame();
    w<QAction>("mnuConstruct")->trigger();
    frame();
    const Document secondRunEnd = s().doc;
    const Document stepped = c.after(runEnd);
    const std::string run = kRunStepName;
    const struct {
      bool undo;  // Undo, else Redo
      const Document& doc;
      std::string undoStep, redoStep;  // what the entries name
    } moves[] = {
        {true, stepped, c.step, run},    // Undo: the run that went on
        {true, runEnd, run, c.step},     // the step
        {true, start, "", run},          // the run before it
        {false, runEnd, run, c.step},    // Redo: the run before it
        {false, stepped, c.step, run},   // the step
        {false, secondRunEnd, run, ""},  // the run that went on
    };
    const int base = undoCount() - 3;
    for (std::size_t m = 0; m < std::size(moves); ++m) {
      SCOPED_TRACE(m);
      if (moves[m].undo)
        undo();
      else
        redo();
      const Document here = s().doc;
      for (int i = 0; i < 3; ++i) frame();
      EXPECT_TRUE(s().doc == here) << "nothing moves outside a run";
      EXPECT_TRUE(s().doc == moves[m].doc);
      EXPECT_EQ(s().doc.EditMode, ConstructMode);
      EXPECT_FALSE(w<QAction>("mnuRestart")->isEnabled());
      if (!moves[m].undoStep.empty())
        EXPECT_EQ(w<QAction>("mnuUndo")->text().toStdString(), "&Undo " + moves[m].undoStep);
      else
        EXPECT_EQ(undoCount(), base);
      EXPECT_EQ(w<QAction>("mnuRedo")->text().toStdString(),
                moves[m].redoStep.empty() ? std::string("&Redo") : "&Redo " + moves[m].redoStep);
    }
  }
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

// Inputs on the scene and its settings end a running watch.
TEST_F(WatchTrialTest, InputsOnTheSceneEndTheWatch) {
  constexpr int kSteps = 40;
  search(kSteps, 64);
  const EndCase cases[] = {
      {.name = "a drag", .why = "a vertex was dragged", .act = [&] { pressVertex(); }},
      {.name = "a click",
       .why = "a vertex was picked",
       .act =
           [&] {
             pressVertex();
             QTest::mouseRelease(w<QWidget>("Main"), Qt::LeftButton, {}, onScreen(1));
           }},
      {.name = "Pause",
       .why = "the muscles were paused",
       .act = [&] { w<QPushButton>("btnPause")->click(); }},
      {.name = "the speed arrow",
       .why = "the muscle speed changed",
       .act = [&] { w<QToolButton>("UpDown1Up")->click(); }},
      {.name = "Reverse",
       .why = "the muscle speed changed",
       .act = [&] { w<QPushButton>("btnRevers")->click(); }},
      {.name = "a slider",
       .why = "a setting changed",
       .act = [&] { w<QSlider>("Slider1")->setValue(7); }},
      {.name = "Side Walls",
       .why = "the side walls were put up",
       .act = [&] { w<QAction>("mnuSideWalls")->trigger(); }},
      {.name = "Undo",
       .why = "the scene was replaced",
       .act = [&] { key(Qt::Key_Z, Qt::ControlModifier); }},
      {.name = "a preset",
       .why = "another scene was loaded",
       .act =
           [&] {
             dialogs.confirmAnswers = {true};
             QComboBox* presets = w<QComboBox>("Combo1");
             emit presets->activated(presets->findText("Walker.velk"));
           }},
  };
  expectEachEndsTheWatch(cases, kSteps);
}

// The mode, the view and the check marks end it too, while it runs or at its last step;
// the marks it set are given back, but for one the user changed meanwhile.
TEST_F(WatchTrialTest, TheModeTheViewAndTheMarksEndTheWatch) {
  constexpr int kSteps = 40;
  search(kSteps, 64);
  QAction* follow = w<QAction>("mnuFollowBot");
  const EndCase cases[] = {
      {.name = "Freeze",
       .why = "the run was frozen",
       .act = [&] { key(Qt::Key_F7); },
       .frozenAfter = true},
      {.name = "Step at the end",
       .why = "Step was chosen",
       .act = [&] { key(Qt::Key_F8); },
       .toTheEnd = true,
       .frozenAfter = true},
      {.name = "Construct mode at the end",
       .why = "Simulate mode ended",
       .act = [&] { key(Qt::Key_F2); },
       .toTheEnd = true},
      {.name = "going on at the end",
       .why = "the run went on",
       .act = [&] { key(Qt::Key_F7); },
       .toTheEnd = true},
      {.name = "full screen", .why = "the view changed size", .act = [&] { key(Qt::Key_F11); }},
      {.name = "Construct mode", .why = "Simulate mode ended", .act = [&] { key(Qt::Key_F2); }},
      {.name = "Construct mode, Follow Bot on before",
       .why = "Simulate mode ended",
       .act = [&] { key(Qt::Key_F2); },
       .followBefore = true,
       .followAfter = true},
      {.name = "Follow Bot switched off meanwhile",
       .why = "Simulate mode ended",
       .act =
           [&] {
             follow->trigger();
             key(Qt::Key_F2);
           },
       .followBefore = true},
      {.name = "Auto Reverse",
       .why = "Auto Reverse was switched on",
       .act = [&] { w<QAction>("mnuAutoRev")->trigger(); },
       .autoReverseBefore = false,
       .ceilingBefore = true,
       .ceilingAfter = true},
      {.name = "the ceiling",
       .why = "the ceiling was switched off",
       .act = [&] { w<QCheckBox>("CHKTop")->setChecked(false); },
       .autoReverseBefore = false,
       .ceilingBefore = true,
       .autoReverseAfter = false},
  };
  expectEachEndsTheWatch(cases, kSteps);
}

}  // namespace
}  // namespace velk::testing
