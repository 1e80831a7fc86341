// The Evolve dialog through the real window, for the tests of its muscle and body searches:
// the Walker in Construct mode, the dialog opened through Options > Evolve..., its fields
// by name, frames until a condition holds, the chart's series and velk-evolve's search of
// the same choices without the window.
#pragma once

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QElapsedTimer>
#include <QLineSeries>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "evolve/batch.h"
#include "evolve/body.h"
#include "evolve/problem.h"
#include "evolve_app/search.h"
#include "files/scene_reader.h"
#include "files/scene_writer.h"
#include "form_fixture.h"
#include "ui/evolve_dialog.h"

namespace velk::testing {

inline std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class EvolveDialogTest : public FormTest {
 protected:
  void SetUp() override {
    // The fixture gives each test its own settings folder, dir/settings.
    FormTest::SetUp();
    start();
    frame();
    choosePreset("Walker.velk");
    if (s().doc.EditMode != ConstructMode) w<QToolButton>("BTNpicCon")->click();
    frame();
  }
  Scene& s() { return form->scene(); }

  // Opens the dialog through the menu, its search on a few threads.
  EvolveDialog* open() {
    w<QAction>("mnuEvolve")->trigger();
    EvolveDialog* d = only<EvolveDialog>();
    d->setThreads(3);
    d->setDialogs(&dialogs);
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
  // The search velk-evolve runs for these choices on the scene as it is, on one thread:
  // with a body space made of the scene's trial base when the body is searched.
  SearchResult headless(const EvolveChoices& c, std::vector<GenerationReport>* reports,
                        EvolveProblem* problemOut = nullptr) {
    Document loaded;
    LoadDocument(loaded, SceneText(s().doc));
    EvolveProblem problem = MakeProblem(loaded, c.links, c.trial());
    if (c.bodies) {
      auto space = BodySpace::Make(problem.trialBase, c.body(), c.links);
      if (const auto* why = std::get_if<std::string>(&space)) {
        ADD_FAILURE() << "no body space: " << *why;
        return {};
      }
      problem.body = std::make_shared<const BodySpace>(std::move(std::get<BodySpace>(space)));
    }
    ThreadBatchEvaluator one(problem, 1);
    const SearchResult r = Search(problem, one, c.search(), [&](const GenerationReport& g) {
      if (reports) reports->push_back(g);
    });
    if (problemOut) *problemOut = problem;
    return r;
  }
};

}  // namespace velk::testing
