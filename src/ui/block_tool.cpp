#include "ui/block_tool.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace velk {

BlockTool::BlockTool(QMenu* modeMenu, SceneTools& tools, const QList<QWidget*>& keyed) {
  modeMenu->addSeparator()->setObjectName("mnudash6");
  entry_ = modeMenu->addAction(QStringLiteral("Draw &Blocks"));
  entry_->setObjectName("mnuDrawBlocks");
  entry_->setCheckable(true);
  entry_->setShortcut(QKeySequence(QStringLiteral("B")));
  entry_->setShortcutContext(Qt::WidgetShortcut);
  for (QWidget* w : keyed) w->addAction(entry_);
  connect(entry_, &QAction::toggled, this, [&tools](bool on) {
    tools.drawBlocks = on;
    tools.blockStep = nullptr;
  });
}

}  // namespace velk
