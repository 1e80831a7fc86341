// The modeless "Evolve Muscles" dialog: the goal, steps per trial, budget and links of a
// muscle search that runs on worker threads over a copy of the scene taken at Start; Start
// and Stop, a progress bar and a chart of the best and mean score per generation; Apply
// writes the best settings found so far into the scene as one step of the history, while
// the scene's body is still the one the copy holds.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>

#include "core/model.h"
#include "editor/gestures.h"
#include "ui/evolve_search.h"

class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QHBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTimer;
class QWidget;

namespace velk {

struct EvolveChart;

// True when the two documents hold the same body: the same live vertex slots with the same
// wheels, and the same live link slots with the same ends, rest lengths and stiffness.
// Positions, motion and the muscle fields may differ: a run moves the vertices, and the
// muscle fields are what Apply writes.
bool SameBody(const Document& a, const Document& b);

class EvolveDialog : public QDialog {
  Q_OBJECT
 public:
  // applied runs after Apply has changed the scene, to refresh the window.
  EvolveDialog(QWidget* parent, Document& doc, Gestures& gestures, std::function<void()> applied);
  ~EvolveDialog() override;

  // Shows the dialog, or brings it to the front when it is open already.
  void showDialog();
  // Threads of the search; every core but one unless set.
  void setThreads(unsigned threads) { threads_ = threads; }

  void start();
  void stop();
  void apply();
  // Reads the search's progress into the bar, the chart and the labels, and enables the
  // buttons; the dialog's timer runs it while the dialog is shown.
  void refresh();

  const BackgroundSearch& search() const { return search_; }
  bool running() const;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  // The search's settings: goal, steps per trial, budget, links, keep height and seed.
  QFormLayout* buildSettings();
  // Start, Stop and Apply.
  QHBoxLayout* buildButtons();
  // The progress bar, the status and note labels, and the chart.
  void buildProgress();

  Document& doc_;
  Gestures& gestures_;
  std::function<void()> applied_;
  unsigned threads_ = WindowSearchThreads();
  BackgroundSearch search_;
  std::optional<Document> copy_;  // the scene at Start
  std::size_t charted_ = 0;       // generations the chart shows

  QComboBox* goal_;
  QSpinBox* steps_;
  QSpinBox* budget_;
  QComboBox* links_;
  QDoubleSpinBox* keepHeight_;
  QSpinBox* seed_;
  QPushButton* start_;
  QPushButton* stop_;
  QPushButton* apply_;
  QProgressBar* progress_;
  QLabel* status_;
  QLabel* note_;
  std::unique_ptr<EvolveChart> chart_;
  QTimer* timer_;
};

// The window's Evolve dialog, made on first use as a child of window: shown, or brought to
// the front.
EvolveDialog* ShowEvolveDialog(QWidget* window, Document& doc, Gestures& gestures,
                               std::function<void()> applied);

}  // namespace velk
