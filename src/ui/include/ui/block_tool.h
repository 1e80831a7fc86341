// Mode > Draw Blocks (mnuDrawBlocks): the check mark that lets a left drag from empty
// space in Construct mode draw a block (editor/block_edit.h). Its key acts where the
// scene view or the focus sink has the focus, as the Edit menu's keys do, so that a text
// box keeps its letters. View state only: never a step of the history.
#pragma once

#include <QList>
#include <QObject>

#include "core/camera.h"
#include "core/model.h"
#include "editor/scene_tools.h"

class QAction;
class QMenu;
class QWidget;

namespace velk {

class BlockTool : public QObject {
 public:
  // Adds the entry at the end of the Mode menu; its key acts while one of keyed has the
  // focus.
  BlockTool(QMenu* modeMenu, SceneTools& tools, const QList<QWidget*>& keyed);

  QAction* entry() const { return entry_; }

 private:
  QAction* entry_ = nullptr;
};

// The pointer's shape over the scene view at (x, y) in Construct mode: a diagonal arrow
// over a block's corner (as a press there would resize it), a cross of arrows over its
// inside, a cross over empty space while Draw Blocks is on, the arrow otherwise; while a
// block drag goes on, the shape of what it does.
Qt::CursorShape BlockCursor(const Scene& scene, const SceneTools& tools,
                            const ScreenTransform& screen, float x, float y);

}  // namespace velk
