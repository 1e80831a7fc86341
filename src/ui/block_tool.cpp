/*
 * Adds the Draw Blocks entry to the mode menu and picks the pointer shape for working with blocks.
 * The entry's state goes into SceneTools::drawBlocks, which BlockCursor reads last, once nothing
 * else claims the pointer: a drag in progress, a vertex or link, then a block under it.
 */
#include "ui/block_tool.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include "editor/block_edit.h"

namespace velk {

BlockTool::BlockTool(QMenu* modeMenu, SceneTools& tools, const QList<QWidget*>& keyed) {
  modeMenu->addSeparator()->setObjectName("mnudash6");
  entry_ = modeMenu->addAction(QStringLiteral("Draw &Blocks"));
  entry_->setObjectName("mnuDrawBlocks");
  entry_->setCheckable(true);
  entry_->setShortcut(QKeySequence(QStringLiteral("B")));
  // The key works just while a widget that has this action holds the focus, which is why the
  // action is added to each keyed widget below.
  entry_->setShortcutContext(Qt::WidgetShortcut);
  for (QWidget* w : keyed) w->addAction(entry_);
  // tools is held by reference, so it must outlive this object.
  connect(entry_, &QAction::toggled, this, [&tools](bool on) {
    tools.drawBlocks = on;
    tools.blockStep = nullptr;
  });
}

Qt::CursorShape BlockCursor(const Scene& scene, const SceneTools& tools,
                            const ScreenTransform& screen, float x, float y) {
  const Interaction& interaction = scene.interaction;
  if (scene.doc.EditMode != ConstructMode) return Qt::ArrowCursor;
  const auto shapeOf = [](BlockDragKind kind, int corner) {
    if (kind == BlockDragKind::Moving) return Qt::SizeAllCursor;
    if (kind == BlockDragKind::Drawing) return Qt::CrossCursor;
    // Lower left and upper right lie on a rising diagonal, the other two on a falling one.
    const bool rising = corner == LowerLeft || corner == (CornerRight | CornerTop);
    return rising ? Qt::SizeBDiagCursor : Qt::SizeFDiagCursor;
  };
  // A drag keeps its shape even when the pointer runs over a vertex or off the block.
  if (interaction.blockDrag.kind != BlockDragKind::None)
    return shapeOf(interaction.blockDrag.kind, interaction.blockDrag.corner);
  // A vertex or a handle under the pointer is taken first, as the press takes it.
  if (liveVertex(scene.doc, interaction.HoverVertex) || liveLink(scene.doc, interaction.HoverLink))
    return Qt::ArrowCursor;
  const BlockTarget target =
      BlockTargetAt(scene, screen.worldX(x), screen.worldY(y), screen.worldLength(PickRadius));
  if (target.kind != BlockDragKind::None) return shapeOf(target.kind, target.corner);
  return tools.drawBlocks ? Qt::CrossCursor : Qt::ArrowCursor;
}

}  // namespace velk
