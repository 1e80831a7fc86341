// The modeless "Evolve" dialog (Options > Evolve...): what to search, the muscles
// or the body and muscles (with the body's reach, new links, wheels and the trials that
// tune each body), the goal, steps per trial, budget, links, keep height, seed and
// algorithm, each with a sentence or a tip on what it means, remembered between sessions;
// the search runs on worker threads over a copy of the scene taken at Start. Start and
// Stop, a progress bar with the time left, and a chart of the best and mean score per
// generation; Apply writes the best found so far into the scene as one step of the
// history (the muscle settings, or the whole body with its muscles), while the scene's
// body is still the one the copy holds or one that Apply put there; Watch Trial applies it
// with the side walls taken away (one step) and has the window run its trial in Simulate
// mode with its score on the status line; Save Best As writes the best scene found so far
// to a file. It opens beside the main window, leaving the scene in sight, and its controls
// keep their places in every state.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/model.h"
#include "editor/gestures.h"
#include "files/file_commands.h"
#include "ui/evolve_choices.h"
#include "ui/evolve_dialog_host.h"
#include "ui/evolve_search.h"
#include "ui/window_dialogs.h"

class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QHBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTimer;
class QVBoxLayout;
class QWidget;

namespace velk {

struct EvolveBodyFields;
struct EvolveChart;

// True when the two documents hold the same body: the same live vertex slots with the same
// wheels, and the same live link slots with the same ends, rest lengths and stiffness.
// Positions, motion and the muscle fields may differ: a run moves the vertices, and the
// muscle fields are what Apply writes.
bool SameBody(const Document& a, const Document& b);

inline constexpr std::string_view kSaveBestTitle = "Save Best to Bot File";

class EvolveDialog : public QDialog {
  Q_OBJECT
 public:
  // applied runs after Apply or Watch Trial has changed the scene, to refresh the window;
  // watch then runs the trial in the window (Watch Trial is off without it).
  EvolveDialog(QWidget* parent, Document& doc, Gestures& gestures, std::function<void()> applied,
               TrialWatcher watch = {});
  ~EvolveDialog() override;

  // Shows the dialog beside the main window, or brings it to the front when it is open
  // already.
  void showDialog();
  // Threads of the search; every core but one unless set.
  void setThreads(unsigned threads) { threads_ = threads; }
  // Replaces the file box and error box of Save Best As, so that tests can answer them.
  void setDialogs(FileDialogs* dialogs) { dialogs_ = dialogs ? dialogs : &boxes_; }

  void start();
  void stop();
  void apply();
  // Apply with the side walls taken away, one step; then the window watches the trial.
  void watchTrial();
  // Asks for a file name and writes the best scene found so far there with the scene
  // writer's safe save: velk-evolve's BEST.velk for these settings, as far as the search
  // has come. Returns whether a file was written.
  bool saveBestAs();
  // Reads the search's progress into the bar, the chart and the labels, and enables the
  // buttons; the dialog's timer runs it while the dialog is shown.
  void refresh();

  // The settings as the fields show them.
  EvolveChoices choices() const;
  void setChoices(const EvolveChoices& c);

  const BackgroundSearch& search() const { return search_; }
  bool running() const;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  // The search's settings, each with its sentence under it.
  QFormLayout* buildSettings();
  // Start, Stop, Apply, Watch Trial and Save Best As, all of one width.
  QHBoxLayout* buildButtons();
  // The progress bar and the time left, the status and the note: of fixed sizes, the note's
  // room kept while it is hidden.
  QVBoxLayout* buildProgress();
  // The sentences under the goal and the algorithm follow the choice; the choices are kept.
  void choicesChanged();
  // The text in the note, or no note.
  void setNote(const QString& text);
  // Whether the scene's body is one that Apply may replace: the copy's, or one that Apply
  // or Watch Trial put in the scene since Start.
  bool bodyAsSearched() const;
  // Writes the best candidate into the scene (the body too in a search of bodies) and what
  // `more` changes with it: one step of the history, named so.
  void applyBest(const std::string& step, const Candidate& best, const std::function<void()>& more);

  Document& doc_;
  Gestures& gestures_;
  std::function<void()> applied_;
  TrialWatcher watch_;
  unsigned threads_ = WindowSearchThreads();
  BackgroundSearch search_;
  std::optional<Document> copy_;         // the scene at Start
  std::vector<Document> appliedBodies_;  // each body that Apply put in place since Start
  std::size_t charted_ = 0;              // generations the chart shows
  WindowDialogs boxes_{this};
  FileDialogs* dialogs_ = &boxes_;
  std::string saveFolder_;  // where Save Best As starts

  QWidget* controls_;  // the settings, buttons and progress, above the chart
  std::unique_ptr<EvolveBodyFields> body_;
  QComboBox* goal_;
  QLabel* goalMeaning_;
  QSpinBox* steps_;
  QSpinBox* budget_;
  QComboBox* links_;
  QDoubleSpinBox* keepHeight_;
  QDoubleSpinBox* reachDistance_;  // the distance of the goal reach:X
  QSpinBox* seed_;
  QComboBox* algorithm_;
  QLabel* algorithmMeaning_;
  QPushButton* start_;
  QPushButton* stop_;
  QPushButton* apply_;
  QPushButton* watchTrial_;
  QPushButton* saveBest_;
  QProgressBar* progress_;
  QLabel* timeLeft_;
  QLabel* status_;
  QLabel* note_;
  std::unique_ptr<EvolveChart> chart_;
  QTimer* timer_;
};

// The window's Evolve dialog, made on first use as a child of window: shown, or brought to
// the front.
EvolveDialog* ShowEvolveDialog(QWidget* window, Document& doc, Gestures& gestures,
                               std::function<void()> applied, TrialWatcher watch = {});

}  // namespace velk
