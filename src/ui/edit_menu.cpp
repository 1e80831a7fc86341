#include "ui/edit_menu.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QWidget>
#include <algorithm>

#include "core/construct.h"
#include "editor/block_edit.h"
#include "editor/edit_ops.h"
#include "editor/strip_controls.h"
#include "files/scene_reader.h"
#include "ui/part_clipboard.h"
#include "ui/scene_keys.h"

namespace velk {
namespace {

constexpr std::string_view kPasteTitle = "Paste";

std::string noRoomMessage(int vertices, int links, int blocks, const Document& scene) {
  // Blocks are named only when the part holds some: the message of a part without them is
  // as it always was.
  const std::string held =
      blocks == 0 ? std::to_string(vertices) + " vertices and " + std::to_string(links) + " links"
                  : std::to_string(vertices) + " vertices, " + std::to_string(links) +
                        " links and " + std::to_string(blocks) + " blocks";
  const std::string room =
      blocks == 0 ? std::to_string(FreeVertexSlots(scene)) + " more vertices and " +
                        std::to_string(FreeLinkSlots(scene)) + " more links"
                  : std::to_string(FreeVertexSlots(scene)) + " more vertices, " +
                        std::to_string(FreeLinkSlots(scene)) + " more links and " +
                        std::to_string(MaxBlocks - scene.Blocks.size()) + " more blocks";
  return "The part holds " + held + "; the scene has room for " + room + ". Nothing was pasted.";
}

}  // namespace

EditMenu::EditMenu(QMenu* m, Context context) : c_(std::move(context)) {
  m->addSeparator()->setObjectName("mnuEditDash1");
  selectAll_ = entry(m, "mnuSelectAll", "Select &All", "Ctrl+Shift+A");
  connect(selectAll_, &QAction::triggered, this,
          [this] { edit("Select All", [this] { SelectAll(c_.scene); }); });
  m->addSeparator()->setObjectName("mnuEditDash2");
  cut_ = entry(m, "mnuCut", "Cu&t", "Ctrl+X");
  connect(cut_, &QAction::triggered, this, [this] {
    copy();
    edit("Cut", [this] { DeleteSelection(c_.scene); });
  });
  copy_ = entry(m, "mnuCopy", "&Copy", "Ctrl+C");
  connect(copy_, &QAction::triggered, this, &EditMenu::copy);
  paste_ = entry(m, "mnuPaste", "&Paste", "Ctrl+V");
  connect(paste_, &QAction::triggered, this, &EditMenu::paste);
  duplicate_ = entry(m, "mnuDuplicate", "&Duplicate", "Ctrl+D");
  connect(duplicate_, &QAction::triggered, this, &EditMenu::duplicate);
  delete_ = entry(m, "mnuDeleteSelection", "D&elete Selection", nullptr);
  connect(delete_, &QAction::triggered, this,
          [this] { edit("Delete Selection", [this] { DeleteSelection(c_.scene); }); });
  m->addSeparator()->setObjectName("mnuEditDash3");
  flipH_ = entry(m, "mnuFlipHorizontal", "Flip &Horizontal", "H");
  connect(flipH_, &QAction::triggered, this, [this] {
    edit("Flip Horizontal", [this] { FlipSelection(c_.scene, FlipAxis::Horizontal); });
  });
  flipV_ = entry(m, "mnuFlipVertical", "Flip &Vertical", "V");
  connect(flipV_, &QAction::triggered, this, [this] {
    edit("Flip Vertical", [this] { FlipSelection(c_.scene, FlipAxis::Vertical); });
  });
  rotateL_ = entry(m, "mnuRotateLeft", "Rotate Le&ft", "[");
  connect(rotateL_, &QAction::triggered, this,
          [this] { edit("Rotate Left", [this] { RotateSelection(c_.scene, kRotateStep); }); });
  rotateR_ = entry(m, "mnuRotateRight", "Rotate Ri&ght", "]");
  connect(rotateR_, &QAction::triggered, this,
          [this] { edit("Rotate Right", [this] { RotateSelection(c_.scene, -kRotateStep); }); });

  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
          &EditMenu::clipboardChanged);
  connect(m, &QMenu::aboutToShow, this, &EditMenu::refresh);
  clipboardChanged();
  refresh();
}

QAction* EditMenu::entry(QMenu* m, const char* name, const char* caption, const char* key) {
  QAction* a = m->addAction(caption);
  a->setObjectName(name);
  if (key) {
    // Exactly this key, not the platform's list of standard keys; it acts only where the
    // widgets given to attachKeys have the focus.
    a->setShortcut(QKeySequence(key));
    a->setShortcutContext(Qt::WidgetShortcut);
    keyed_.push_back(a);
  }
  return a;
}

void EditMenu::attachKeys(QWidget* w) {
  w->addActions(keyed_);
  w->installEventFilter(this);
}

void EditMenu::refresh() {
  const Scene& scene = c_.scene;
  bool anyVertex = false;
  for (int i = 1; i <= MaxVertices && !anyVertex; ++i)
    anyVertex = scene.doc.Vertices[i].InUse == kTrue;
  const bool selection = HasSelection(scene);
  const bool anySelected = selection || SelectedBlock(scene) >= 0;  // a block is copied too
  selectAll_->setEnabled(anyVertex);
  for (QAction* a : {cut_, copy_, duplicate_, delete_}) a->setEnabled(anySelected);
  for (QAction* a : {flipH_, flipV_, rotateL_, rotateR_}) a->setEnabled(selection);
  paste_->setEnabled(clipboardHasPart_);
}

void EditMenu::edit(const char* name, const std::function<void()>& f) {
  c_.gestures.run(name, f);
  refresh();
}

void EditMenu::copy() {
  if (!HasSelection(c_.scene) && SelectedBlock(c_.scene) < 0) return;
  QGuiApplication::clipboard()->setText(QString::fromStdString(SelectionText(c_.scene)));
}

void EditMenu::paste() {
  const std::string text = QGuiApplication::clipboard()->text().toStdString();
  // No scene file is that long: the text is not read at all.
  if (text.size() > kMaxSceneBytes) {
    c_.dialogs().reportError(
        kPasteTitle, "The clipboard holds " + std::to_string(text.size() >> 20) +
                         " MiB of text, more than any scene (at most " +
                         std::to_string(kMaxSceneBytes >> 20) + " MiB). Nothing was pasted.");
    return;
  }
  if (pastePart("Paste", PartFromText(text), PasteOffset(pastes_ + 1))) ++pastes_;
}

void EditMenu::duplicate() {
  if (!HasSelection(c_.scene) && SelectedBlock(c_.scene) < 0) return;
  PartRead r;
  r.part = CopySelection(c_.scene);
  r.vertices = HowManySelected(c_.scene);
  pastePart("Duplicate", r, kPasteOffset);
}

bool EditMenu::pastePart(const char* name, const PartRead& r, float offset) {
  PasteOutcome out;
  if (!r.overflow) edit(name, [&] { out = PastePart(c_.scene, r.part, offset, offset); });
  if (out.pasted) return true;
  if (!r.overflow && out.vertices == 0 && out.blocks == 0) return false;  // nothing to paste
  // What the text holds, also beyond the tables' room (a duplicate holds what it copied).
  int links = r.links;
  for (int k = 1; k <= MaxLinks && r.links == 0; ++k) links += r.part.Links[k].InUse == kTrue;
  // Told after the step has closed: the box waits for the user.
  c_.dialogs().reportError(kPasteTitle,
                           noRoomMessage(std::max(out.vertices, r.vertices), links,
                                         std::max(r.part.Blocks.size(), r.blocks), c_.scene.doc));
  return false;
}

void EditMenu::clipboardChanged() {
  // A new clipboard, also when Copy or Cut here put the same text there again: its first
  // paste lands one step from what was copied.
  pastes_ = 0;
  // A look at the start of the text only: the whole is read when the user pastes.
  clipboardHasPart_ = MayHoldPart(QGuiApplication::clipboard()->text().toStdString());
  refresh();
}

bool EditMenu::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* k = static_cast<const QKeyEvent*>(event);
    if (handleKey(k->key(), k->modifiers())) return true;
  }
  return QObject::eventFilter(watched, event);
}

bool EditMenu::handleKey(int key, Qt::KeyboardModifiers modifiers) {
  // The rows of the scene keys' table, which Help > Keyboard Shortcuts lists.
  const SceneKey* row = FindSceneKey(key, modifiers);
  if (!row) return false;
  Scene& scene = c_.scene;
  switch (row->action) {
    case SceneKeyAction::EndChain:
      c_.gestures.run({}, [&] {
        SceneEscape(scene, c_.tools, ScreenTransform(scene.view.camera, c_.viewHeight()));
      });
      refresh();
      return true;
    case SceneKeyAction::Pause:
      if (scene.doc.EditMode != SimulateMode) return false;
      PauseCommand(scene.interaction, c_.controls());  // as the Pause button
      return true;
    case SceneKeyAction::Move: {
      bool handled = false;
      edit("Move Selection", [&] { handled = SceneArrow(scene, row->arrow, row->far); });
      return handled;
    }
    case SceneKeyAction::DeleteCurrent:  // the scene view's own key handler
    case SceneKeyAction::None:
      break;
  }
  return false;
}

}  // namespace velk
