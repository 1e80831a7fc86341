/*
 * Carries out the window's file, mode, edit and history commands, passing scene changes through
 * c_.gestures so that they become undo steps. Commands that load or save a file call fileHolds()
 * at the end, once the step is closed. The history entries in the menu follow the undo stack's
 * signal, and are refreshed by hand where the state of a run changes too.
 */
#include "ui/window_commands.h"

#include <QAction>
#include <QUndoStack>
#include <filesystem>

#include "core/modes.h"
#include "editor/commands.h"
#include "files/scene_writer.h"

namespace velk {
namespace {

// The name of a step that loads a file: "Load Walker", "Open my-bot".
std::string fileStepName(const char* verb, const std::string& file) {
  return std::string(verb) + " " + std::filesystem::path(file).stem().string();
}

}  // namespace

WindowCommands::WindowCommands(QObject* window, Context context, HistoryEntries entries)
    : c_(std::move(context)), entries_(entries) {
  // The connection's context is the window, not this object, so the handle is kept for the
  // destructor to cut it.
  historyChanged_ = QObject::connect(&c_.history.stack(), &QUndoStack::indexChanged, window,
                                     [this] { refreshHistoryEntries(); });
}

WindowCommands::~WindowCommands() { QObject::disconnect(historyChanged_); }

void WindowCommands::fileHolds(const std::string& path) {
  // setClean() marks the stack's present index: a step still open here would be pushed later and
  // make the scene count as changed.
  c_.history.stack().setClean();
  c_.files.setCurrent(path);
}

// Loads are steps of their own: during a run they end it (when they change anything).
void WindowCommands::newScene() {
  bool cleared = false;
  c_.gestures.run("New Scene", [&] { cleared = NewCommand(c_.scene, c_.controls, c_.dialogs()); },
                  {.ownStep = true});
  if (cleared) fileHolds({});
}

void WindowCommands::openScene() {
  // The file is known only after the box closes, so the step starts as "Open" and is renamed
  // before it ends: "bots/walker.velk" gives "Open walker".
  c_.gestures.begin("Open", {.ownStep = true});
  const std::string file =
      OpenCommand(c_.scene, c_.controls, c_.dialogs(), c_.files.start(FileBox::Open));
  if (!file.empty()) c_.gestures.rename(fileStepName("Open", file));
  c_.gestures.end();
  if (file.empty()) return;
  c_.files.chosen(FileBox::Open, file);
  fileHolds(file);
}

void WindowCommands::openFile(const std::string& path) {
  c_.gestures.begin(fileStepName("Open", path), {.ownStep = true});
  const std::string file = OpenFileCommand(c_.scene, c_.controls, c_.dialogs(), path);
  c_.gestures.end();
  if (file.empty()) return;
  c_.files.chosen(FileBox::Open, file);
  fileHolds(file);
}

void WindowCommands::loadPreset(const std::string& name) {
  std::string file;
  // Unlike the open commands, this does not call c_.files.chosen(): a preset is not a choice made
  // in a file box.
  c_.gestures.run(
      fileStepName("Load", name),
      [&] { file = PresetChosen(c_.scene, c_.controls, c_.dialogs(), c_.presetsFolder, name); },
      {.ownStep = true});
  if (!file.empty()) fileHolds(file);
}

void WindowCommands::saveScene() {
  const std::string file = SaveAsCommand(c_.scene.doc, c_.dialogs(), c_.files.start(FileBox::Save));
  if (file.empty()) return;
  c_.files.chosen(FileBox::Save, file);
  fileHolds(file);
  // Values that are not finite do not undo the save: the file is recorded first, then the note
  // tells their number. A later save without such values resolves the note.
  if (const int n = NonFiniteValues(c_.scene.doc); n > 0)
    c_.notes.raise(NoteCause::NonFinite, "The scene was saved, but " + NonFiniteNote(n));
  else
    c_.notes.resolve(NoteCause::NonFinite);
}

// The user's switch to Simulate mode starts a run, the switch back ends it: the whole
// run is one step. Each switch also writes the resume file when the document changed.
void WindowCommands::construct() {
  c_.gestures.run("Construct Mode", [this] { EnterConstructMode(c_.scene, c_.controls); });
  c_.gestures.endRun();
  // The entries depend on inRun() as well, which can change without the stack's index changing.
  refreshHistoryEntries();
  c_.resume.saveAtModeSwitch(c_.scene.doc);
}

void WindowCommands::simulate() {
  // Begun before the mode switch, so the switch belongs to the run.
  c_.gestures.beginRun();
  EnterSimulateMode(c_.scene, c_.controls);
  refreshHistoryEntries();
  c_.resume.saveAtModeSwitch(c_.scene.doc);
}

void WindowCommands::deleteCurrent() {
  c_.gestures.run("Delete",
                  [this] { DeleteCommand(c_.scene.doc, c_.scene.interaction, c_.controls); });
}

void WindowCommands::addWheel() {
  c_.gestures.run("Add Wheel", [this] { AddWheelCommand(c_.scene.doc, c_.scene.interaction); });
}

void WindowCommands::deleteWheel() {
  c_.gestures.run("Delete Wheel",
                  [this] { DeleteWheelCommand(c_.scene.doc, c_.scene.interaction); });
}

void WindowCommands::resetLinkLength() {
  c_.gestures.run("Reset Link Length",
                  [this] { ResetLinkLengthCommand(c_.scene.doc, c_.scene.interaction); });
}

void WindowCommands::deleteMuscle() {
  c_.gestures.run("Delete Muscle",
                  [this] { DeleteMuscleCommand(c_.scene.doc, c_.scene.interaction); });
}

// The toggle is a step of its own and so can end a run in progress. If it did and the mode is
// still Simulate, a new run begins, and what follows is again one step.
void WindowCommands::toggleSideWalls() {
  const bool inRun = c_.gestures.inRun();
  const bool on = !c_.scene.doc.SideWalls;
  c_.gestures.run(on ? "Side Walls On" : "Side Walls Off", [&] { c_.scene.doc.SideWalls = on; },
                  {.ownStep = true});
  if (inRun && !c_.gestures.inRun() && c_.scene.doc.EditMode == SimulateMode)
    c_.gestures.beginRun();
  refreshHistoryEntries();
}

void WindowCommands::undo() {
  c_.gestures.closeAll();  // a run or a drag in progress is a step first
  c_.history.stack().undo();
  refreshHistoryEntries();
}

void WindowCommands::redo() {
  // If this pushes a step, QUndoStack drops the steps that could be redone, and redo() below does
  // nothing.
  c_.gestures.closeAll();
  c_.history.stack().redo();
  refreshHistoryEntries();
}

void WindowCommands::restartRun() {
  if (!c_.gestures.inRun() || c_.scene.doc.EditMode != SimulateMode) return;
  c_.scene.doc = c_.gestures.runStart();
  // The run began before the switch to Simulate mode, so the document kept from its start can hold
  // another mode.
  c_.scene.doc.EditMode = SimulateMode;
  c_.replaced();
}

void WindowCommands::refreshHistoryEntries() {
  // "&" in a file's name is no mnemonic.
  auto caption = [](const char* verb, QString step) {
    // A single "&" would underline the next letter: "R&D" is passed as "R&&D" and shown as "R&D".
    step.replace("&", "&&");
    return step.isEmpty() ? QString(verb) : QString(verb) + " " + step;
  };
  const QUndoStack& stack = c_.history.stack();
  // While a run goes on, it is the step Undo would take back.
  const bool run = c_.gestures.inRun();
  entries_.undo->setText(caption("&Undo", run ? QString(kRunStepName) : stack.undoText()));
  entries_.undo->setEnabled(run || stack.canUndo());
  entries_.redo->setText(caption("&Redo", run ? QString() : stack.redoText()));
  // Off during a run, whose step would drop the redoable ones when it is pushed.
  entries_.redo->setEnabled(!run && stack.canRedo());
  entries_.restart->setEnabled(run && c_.scene.doc.EditMode == SimulateMode);
  // Undo, Redo or a load can change the walls without this menu entry, so its mark follows the
  // document.
  if (entries_.sideWalls->isChecked() != c_.scene.doc.SideWalls)
    entries_.sideWalls->setChecked(c_.scene.doc.SideWalls);
}

}  // namespace velk
