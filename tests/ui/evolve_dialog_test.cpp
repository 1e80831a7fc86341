// The Evolve Muscles dialog through the real window: Options > Evolve Muscles... opens it,
// Start searches a copy of the scene on worker threads while the window's frames go on,
// Stop ends the search early, Apply writes the best settings found into the scene as one
// step that Ctrl+Z undoes, and Apply is off once the scene's body differs from the copy.
#include "ui/evolve_dialog.h"

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineSeries>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "core/validate.h"
#include "evolve/batch.h"
#include "evolve/problem.h"
#include "evolve/trial.h"
#include "evolve_app/search.h"
#include "files/scene_reader.h"
#include "files/scene_writer.h"
#include "form_fixture.h"

namespace velk::testing {
namespace {

class EvolveDialogTest : public FormTest {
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
    if (s().doc.EditMode != ConstructMode) w<QToolButton>("BTNpicCon")->click();
    frame();
  }
  Scene& s() { return form->scene(); }

  // Opens the dialog through the menu, its search on a few threads.
  EvolveDialog* open() {
    w<QAction>("mnuEvolve")->trigger();
    EvolveDialog* d = only<EvolveDialog>();
    d->setThreads(3);
    return d;
  }
  template <class T>
  T* in(EvolveDialog* d, const char* name) {
    T* found = d->findChild<T*>(QString::fromLatin1(name));
    if (!found) {
      ADD_FAILURE() << "the dialog has no " << name;
      throw std::runtime_error(std::string("missing ") + name);
    }
    return found;
  }
  // Window frames and events until done() holds or the time is up.
  bool frameUntil(const std::function<bool()>& done, int ms = 60000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
      if (t.elapsed() > ms) return false;
      frame();
      QTest::qWait(10);
    }
    return true;
  }
  // Until the search has ended and the dialog shows it: Start enabled again.
  bool waitForEnd(EvolveDialog* d) {
    return frameUntil([&] { return in<QPushButton>(d, "evolveStart")->isEnabled(); });
  }
  void key(int k, Qt::KeyboardModifiers m = {}) {
    if (!form->isActiveWindow()) {
      form->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
      QApplication::processEvents();
    }
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : form.get(),
                    static_cast<Qt::Key>(k), m);
    frame();
  }
  QString undoText() { return w<QAction>("mnuUndo")->text(); }
  int undoCount() { return form->history().stack().index(); }
  // The chart's series of that name as points.
  QList<QPointF> series(EvolveDialog* d, const char* name) {
    for (QAbstractSeries* a : in<QChartView>(d, "evolveChart")->chart()->series())
      if (a->name() == name) return static_cast<QLineSeries*>(a)->points();
    ADD_FAILURE() << "no series " << name;
    return {};
  }
  // The chosen links' muscle fields of a document as a candidate.
  static Candidate fieldsOf(const Document& d, const std::vector<std::int16_t>& links) {
    Candidate c;
    for (std::int16_t k : links)
      c.insert(c.end(), {d.Links[k].timing, d.Links[k].pspan, static_cast<int>(d.Links[k].stren)});
    return c;
  }
};

TEST_F(EvolveDialogTest, StartSearchesACopyAndApplyIsOneStepThatCtrlZUndoes) {
  EvolveDialog* d = open();
  ASSERT_TRUE(d->isVisible());
  EXPECT_FALSE(d->isModal());
  EXPECT_EQ(d->windowTitle(), "Evolve Muscles");
  w<QAction>("mnuEvolve")->trigger();  // the same dialog, brought to the front
  EXPECT_EQ(only<EvolveDialog>(), d);
  EXPECT_FALSE(in<QPushButton>(d, "evolveApply")->isEnabled());  // nothing found yet
  EXPECT_FALSE(in<QPushButton>(d, "evolveStop")->isEnabled());

  // Settings other than the defaults, so that each is seen to reach the search.
  QComboBox* goal = in<QComboBox>(d, "evolveGoal");
  goal->setCurrentIndex(goal->findText("Walk left"));
  in<QSpinBox>(d, "evolveSteps")->setValue(150);
  in<QSpinBox>(d, "evolveBudget")->setValue(192);  // three generations of 64
  QComboBox* links = in<QComboBox>(d, "evolveLinks");
  links->setCurrentIndex(links->findText("All links"));
  in<QDoubleSpinBox>(d, "evolveKeepHeight")->setValue(0.3);
  in<QSpinBox>(d, "evolveSeed")->setValue(7);

  const Document before = s().doc;
  const int steps = undoCount();
  in<QPushButton>(d, "evolveStart")->click();
  EXPECT_FALSE(in<QPushButton>(d, "evolveStart")->isEnabled());
  EXPECT_TRUE(in<QPushButton>(d, "evolveStop")->isEnabled());
  EXPECT_FALSE(goal->isEnabled());  // the settings are fixed while it runs
  ASSERT_TRUE(waitForEnd(d));
  EXPECT_FALSE(in<QPushButton>(d, "evolveStop")->isEnabled());
  EXPECT_TRUE(s().doc == before) << "the search touched the scene";
  EXPECT_EQ(undoCount(), steps);

  // The same search without the window, on one thread: the dialog's must equal it.
  Document loaded;
  LoadDocument(loaded, SceneText(before));
  TrialSetup setup;
  setup.goal = Goal::WalkLeft;
  setup.steps = 150;
  setup.keepHeight = 0.3;
  const EvolveProblem problem = MakeProblem(loaded, LinkChoice::All, setup);
  SearchSettings settings;
  settings.budget = 192;
  settings.seed = 7;
  ThreadBatchEvaluator one(problem, 1);
  std::vector<GenerationReport> reports;
  const SearchResult expected =
      Search(problem, one, settings, [&](const GenerationReport& g) { reports.push_back(g); });
  ASSERT_EQ(reports.size(), 3u);

  QProgressBar* bar = in<QProgressBar>(d, "evolveProgress");
  EXPECT_EQ(bar->maximum(), 192);
  EXPECT_EQ(bar->value(), 192);
  EXPECT_TRUE(in<QLabel>(d, "evolveStatus")->text().startsWith("Done: 192 of 192 trials"))
      << in<QLabel>(d, "evolveStatus")->text().toStdString();
  const QList<QPointF> best = series(d, "Best"), mean = series(d, "Mean");
  ASSERT_EQ(best.size(), 3);
  ASSERT_EQ(mean.size(), 3);
  for (int g = 0; g < 3; ++g) {
    EXPECT_EQ(best[g].x(), g);
    EXPECT_EQ(best[g].y(), reports[g].best) << g;
    EXPECT_EQ(mean[g].y(), reports[g].mean) << g;
  }

  ASSERT_TRUE(in<QPushButton>(d, "evolveApply")->isEnabled());
  in<QPushButton>(d, "evolveApply")->click();
  frame();
  EXPECT_EQ(undoCount(), steps + 1);
  EXPECT_EQ(undoText(), "&Undo Evolve");
  Document want = before;
  ApplyCandidate(want, problem.links, expected.best);
  ASSERT_FALSE(want == before) << "the best settings are those the scene had";
  EXPECT_TRUE(s().doc == want) << "Apply changed more than the chosen links' muscle fields";
  EXPECT_EQ(validateScene(s()), "");
  // The scene as saved scores in the trial what the search found.
  Document replay;
  LoadDocument(replay, SceneText(s().doc));
  EXPECT_EQ(RunTrial(replay, setup).score, expected.bestScore);
  EXPECT_EQ(best.back().y(), expected.bestScore);

  key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(s().doc == before);
  EXPECT_EQ(undoCount(), steps);
  key(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_TRUE(s().doc == want);
}

TEST_F(EvolveDialogTest, StopEndsTheSearchWhileTheWindowRunsAndApplyTakesTheBestSoFar) {
  EvolveDialog* d = open();
  QComboBox* goal = in<QComboBox>(d, "evolveGoal");
  goal->setCurrentIndex(goal->findText("Jump"));
  in<QSpinBox>(d, "evolveSteps")->setValue(300);
  in<QSpinBox>(d, "evolveBudget")->setValue(in<QSpinBox>(d, "evolveBudget")->maximum());
  const Document atStart = s().doc;
  in<QPushButton>(d, "evolveStart")->click();
  QProgressBar* bar = in<QProgressBar>(d, "evolveProgress");

  // The bot runs in the window while the search goes on over its copy.
  w<QToolButton>("BTNpicSim")->click();
  ASSERT_EQ(s().doc.EditMode, SimulateMode);
  int live = 0;
  for (int i = 1; i <= MaxVertices; ++i) live += s().doc.Vertices[i].InUse == kTrue ? i : 0;
  ASSERT_GT(live, 0);
  ASSERT_TRUE(frameUntil([&] { return bar->value() >= 128; }));  // two generations or more
  EXPECT_FALSE(s().doc == atStart) << "the window's frames did not run during the search";
  // Moving vertices are the same body: Apply stays on.
  EXPECT_TRUE(in<QPushButton>(d, "evolveApply")->isEnabled());
  EXPECT_FALSE(in<QLabel>(d, "evolveNote")->isVisible());

  in<QPushButton>(d, "evolveStop")->click();
  ASSERT_TRUE(waitForEnd(d));
  const int shown = bar->value();
  EXPECT_LT(shown, bar->maximum());
  EXPECT_TRUE(in<QLabel>(d, "evolveStatus")->text().startsWith("Stopped:"))
      << in<QLabel>(d, "evolveStatus")->text().toStdString();
  QTest::qWait(300);
  EXPECT_EQ(bar->value(), shown) << "trials went on after Stop";
  const EvolveProgress p = d->search().progress();
  EXPECT_FALSE(p.running);
  EXPECT_EQ(p.evaluations, static_cast<unsigned long long>(shown));
  EXPECT_EQ(p.evaluations % 64, 0u);  // whole generations only
  EXPECT_EQ(series(d, "Best").size(), static_cast<int>(p.evaluations / 64));

  w<QToolButton>("BTNpicCon")->click();
  frame();
  const Document before = s().doc;
  const int steps = undoCount();
  in<QPushButton>(d, "evolveApply")->click();
  frame();
  EXPECT_EQ(undoCount(), steps + 1);
  EXPECT_EQ(undoText(), "&Undo Evolve");
  const std::vector<std::int16_t>& links = d->search().problem().links;
  EXPECT_EQ(fieldsOf(s().doc, links), p.bestCandidate);
  // The best so far is the candidate of the best score charted, in the copy's trial.
  EXPECT_EQ(d->search().problem().Run(p.bestCandidate).score, p.bestScore);
  EXPECT_EQ(series(d, "Best").back().y(), p.bestScore);
  key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(s().doc == before);
}

TEST_F(EvolveDialogTest, ApplyDuringASimulationRunIsAStepOfItsOwnAndTheRunGoesOn) {
  EvolveDialog* d = open();
  in<QSpinBox>(d, "evolveSteps")->setValue(100);
  in<QSpinBox>(d, "evolveBudget")->setValue(128);
  in<QPushButton>(d, "evolveStart")->click();
  ASSERT_TRUE(waitForEnd(d));
  const Document atConstruct = s().doc;
  const int steps = undoCount();
  w<QToolButton>("BTNpicSim")->click();
  for (int i = 0; i < 5; ++i) frame();
  const Document running = s().doc;
  in<QPushButton>(d, "evolveApply")->click();
  frame();
  // The run up to Apply, then Apply.
  const QUndoStack& stack = form->history().stack();
  ASSERT_EQ(undoCount(), steps + 2);
  EXPECT_EQ(stack.text(steps), kRunStepName);
  EXPECT_EQ(stack.text(steps + 1), "Evolve");
  EXPECT_EQ(s().doc.EditMode, SimulateMode);
  const EvolveProgress p = d->search().progress();
  EXPECT_EQ(fieldsOf(s().doc, d->search().problem().links), p.bestCandidate);
  // The simulation goes on as a run of its own, one more step when it ends.
  for (int i = 0; i < 5; ++i) frame();
  w<QToolButton>("BTNpicCon")->click();
  frame();
  EXPECT_EQ(undoCount(), steps + 3);
  EXPECT_EQ(stack.text(steps + 2), kRunStepName);
  // Back through the second run and Apply to where the first run stood at Apply.
  key(Qt::Key_Z, Qt::ControlModifier);
  key(Qt::Key_Z, Qt::ControlModifier);
  Document runEnd = running;
  runEnd.EditMode = ConstructMode;
  EXPECT_TRUE(s().doc == runEnd);
  key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(s().doc == atConstruct);
}

TEST_F(EvolveDialogTest, ApplyIsOffWithANoteOnceTheBodyDiffersFromTheCopy) {
  EvolveDialog* d = open();
  in<QSpinBox>(d, "evolveSteps")->setValue(50);
  in<QSpinBox>(d, "evolveBudget")->setValue(64);
  in<QPushButton>(d, "evolveStart")->click();
  ASSERT_TRUE(waitForEnd(d));
  QPushButton* apply = in<QPushButton>(d, "evolveApply");
  QLabel* note = in<QLabel>(d, "evolveNote");
  ASSERT_TRUE(apply->isEnabled());
  EXPECT_FALSE(note->isVisible());

  // Every vertex deleted through the Edit menu: the copy's links have nowhere to go.
  w<QAction>("mnuSelectAll")->trigger();
  w<QAction>("mnuDeleteSelection")->trigger();
  frame();
  const int steps = undoCount();
  ASSERT_TRUE(frameUntil([&] { return !apply->isEnabled(); }, 5000));
  EXPECT_TRUE(note->isVisible());
  EXPECT_TRUE(note->text().contains("changed since Start")) << note->text().toStdString();
  const Document changed = s().doc;
  d->apply();  // refused, even when called past the button
  EXPECT_EQ(undoCount(), steps);
  EXPECT_TRUE(s().doc == changed);

  // Undone, the body is the copy's again.
  key(Qt::Key_Z, Qt::ControlModifier);
  ASSERT_TRUE(frameUntil([&] { return apply->isEnabled(); }, 5000));
  EXPECT_FALSE(note->isVisible());
}

TEST_F(EvolveDialogTest, AScenewithoutMusclesStartsNothing) {
  dialogs.confirmAnswers = {true};
  w<QToolButton>("btnNew")->click();
  frame();
  EvolveDialog* d = open();
  in<QPushButton>(d, "evolveStart")->click();
  frame();
  EXPECT_FALSE(d->running());
  EXPECT_TRUE(in<QPushButton>(d, "evolveStart")->isEnabled());
  EXPECT_FALSE(in<QPushButton>(d, "evolveStop")->isEnabled());
  EXPECT_FALSE(in<QPushButton>(d, "evolveApply")->isEnabled());
  EXPECT_EQ(in<QProgressBar>(d, "evolveProgress")->value(), 0);
  EXPECT_TRUE(in<QLabel>(d, "evolveNote")->isVisible());
  EXPECT_TRUE(in<QLabel>(d, "evolveNote")->text().contains("no muscle"));
}

// What counts as the same body: live slots, wheels, link ends, rest lengths, stiffness.
TEST(EvolveSameBody, OnlyTheBodysStructureCounts) {
  Document base;
  LoadDocument(base, "");
  for (int i = 1; i <= 3; ++i) {
    base.Vertices[i].InUse = kTrue;
    base.Vertices[i].X = 100.0f * static_cast<float>(i);
    base.Vertices[i].Y = 50;
  }
  base.Links[1] = Link{.InUse = kTrue, .id1 = 1, .id2 = 2, .Leng = 100, .Tens = 0.9f};
  base.Links[2] = Link{.InUse = kTrue, .id1 = 2, .id2 = 3, .Leng = 100, .Tens = 0.9f, .stren = 4};
  struct Case {
    const char* what;
    std::function<void(Document&)> change;
    bool same;
  };
  const Case cases[] = {
      {"nothing", [](Document&) {}, true},
      {"a vertex moved", [](Document& d) { d.Vertices[2].X += 7; }, true},
      {"momentum", [](Document& d) { d.Vertices[3].MomentY = 2; }, true},
      {"muscle fields", [](Document& d) { d.Links[2].timing = 40, d.Links[1].stren = 3; }, true},
      {"a vertex added", [](Document& d) { d.Vertices[4].InUse = kTrue; }, false},
      {"a vertex deleted", [](Document& d) { d.Vertices[3].InUse = kFalse; }, false},
      {"a wheel", [](Document& d) { d.Vertices[1].HasWheel = kTrue, d.Vertices[1].Radius = 25; },
       false},
      {"a link deleted", [](Document& d) { d.Links[1].InUse = kFalse; }, false},
      {"a link re-linked", [](Document& d) { d.Links[2].id2 = 1; }, false},
      {"a rest length", [](Document& d) { d.Links[1].Leng = 90; }, false},
      {"a stiffness", [](Document& d) { d.Links[2].Tens = 0.5f; }, false},
  };
  for (const Case& c : cases) {
    Document d = base;
    c.change(d);
    EXPECT_EQ(SameBody(base, d), c.same) << c.what;
    EXPECT_EQ(SameBody(d, base), c.same) << c.what;
  }
}

}  // namespace
}  // namespace velk::testing
