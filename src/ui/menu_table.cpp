/*
 * Builds one menu of the bar from a table of rows: AddMenu walks the rows in order, and AddRow
 * turns each into a separator, a submenu or an action and connects its handler with the context as
 * receiver, so the connection ends with that object.
 */
#include "ui/menu_table.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace velk {
namespace {

// Each of the keys, "; " between them.
QList<QKeySequence> Keys(const char* keys) {
  QList<QKeySequence> list;
  // "Ctrl+Y; Ctrl+Shift+Z" gives two shortcuts; a semicolon without the space after it does not
  // split.
  for (const QString& key : QString::fromLatin1(keys).split(QStringLiteral("; ")))
    list.append(QKeySequence(key));
  return list;
}

QAction* AddRow(QMenu* menu, QObject* context, const MenuRow& row) {
  if (row.kind == MenuRow::Kind::Separator) {
    QAction* a = menu->addSeparator();
    a->setObjectName(row.name);
    return a;
  }
  if (row.kind == MenuRow::Kind::Submenu) {
    QMenu* sub = menu->addMenu(row.caption);
    sub->setObjectName(row.name);
    sub->menuAction()->setObjectName(row.name);
    // The submenu starts empty; row.menu is how the caller reaches it to fill it.
    if (row.menu) *row.menu = sub;
    return sub->menuAction();
  }
  QAction* a = menu->addAction(row.caption);
  a->setObjectName(row.name);
  if (row.keys) a->setShortcuts(Keys(row.keys));
  switch (row.kind) {
    case MenuRow::Kind::Command:
      if (row.run) QObject::connect(a, &QAction::triggered, context, row.run);
      break;
    case MenuRow::Kind::Marked:
      a->setCheckable(true);
      // triggered, unlike the toggled of a Toggle row, stays silent when code calls setChecked, so
      // the program can move the mark without running the command.
      if (row.run) QObject::connect(a, &QAction::triggered, context, row.run);
      break;
    case MenuRow::Kind::Toggle:
      // Checked before it is connected: the first mark runs no handler.
      a->setCheckable(true);
      a->setChecked(row.checked);
      if (row.toggled) QObject::connect(a, &QAction::toggled, context, row.toggled);
      break;
    case MenuRow::Kind::Submenu:
    case MenuRow::Kind::Separator:
      break;
  }
  return a;
}

}  // namespace

QMenu* AddMenu(QMenuBar* bar, QObject* context, const char* title, const char* name,
               std::initializer_list<MenuRow> rows) {
  QMenu* menu = bar->addMenu(title);
  menu->setObjectName(name);
  for (const MenuRow& row : rows) {
    QAction* a = AddRow(menu, context, row);
    // For a submenu row this is its menuAction(), the entry that shows or hides it.
    if (row.keep) *row.keep = a;
  }
  return menu;
}

}  // namespace velk
